// The 注文関連登録 command: a food chosen by number or by a piece of its name, and its
// order master record edited in a panel.
#pragma once

void chumonkanren();
