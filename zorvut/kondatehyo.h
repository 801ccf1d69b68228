// 献立表: the monthly menu for families of the plans a pattern lists, drawn as a PDF by
// vaxel-kondatehyo beside the program.
#pragma once

void kondatehyo();
// ｱﾚﾙｷﾞｰ対応表: for the same pattern, the diners of ALLERGY.DAT whom the plans concern.
void allergy_taiouhyo();
