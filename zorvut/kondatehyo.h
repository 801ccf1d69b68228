// 献立表: the monthly menu for families of the plans a pattern lists, drawn as a PDF by
// vaxel-kondatehyo beside the program.
#pragma once

void kondatehyo();
