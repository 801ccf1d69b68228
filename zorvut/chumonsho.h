// Order sheets: the order-sheet data list that makes the order lines of marked plans,
// one file a shop (0.CHU ... 49.CHU), and the sheet of a shop with its printout.
#pragma once

// The 注文書作成 command: the list of shops, the plan choice, the order lines.
void chumonshosakusei();

// The order sheet of shop index now (0 ... 49): its lines, the unit prices, the printout.
void kakuchumonshodisp(int now);
// The 注文書形式 command: the lines per printed page (CHUGYO.DAT).
void chumonshokeishiki();
