// The current food of the main program and the food commands of its foods menu.
#pragma once

#include <cstdint>

#include "common/fixedstr.h"
#include "common/shokuhin.h"

class Sho {
 public:
  int s_bango() const { return shokuhinbango; }
  void c_sname(char* dst, size_t size) const { copy_text(dst, size, shokuhinname); }

  // The search panel with its top-left corner at cell (x, y); shokuhinbango is 0
  // when the user left it with ESC.
  void shokuhin_kensaku(int x, int y);
  void shokuhin_shinki();
  void shokuhin_tese();
  void shokuhinbunruihi_tese();

  int16_t shokuhinbango = 0;
  FixedStr<43> shokuhinname;
};

extern Sho sh;
extern Bunruihi pa;

void csname(char* dst, size_t size);

int shokuhinkensaku(int x, int y);

void shokuhinshinki();
void shokuhintese();
void shokuhinbunruihi();
