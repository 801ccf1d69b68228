// Messages said over a screen in a box across its middle: the console writes into the box
// while it is open, and the cells under it come back when it closes, so a message never
// wraps across the screen or scrolls it.
#pragma once

#include <string_view>

#include "toolkit.h"

class MessageBox {
 public:
  MessageBox();
  ~MessageBox();
  MessageBox(const MessageBox&) = delete;
  MessageBox& operator=(const MessageBox&) = delete;

 private:
  WINDOW w_;
};

// One line of text (Shift-JIS) in the box for seconds, and a second one below it when
// given; each is cut to the box's width.
void say_in_box(std::string_view text, int seconds, std::string_view second = {});

// One line in the box until a key, which the box takes.
void say_until_key(std::string_view text);

// One line in the box for two seconds: what the printouts and the programs started from
// here have to say.
void say_message(std::string_view text);
