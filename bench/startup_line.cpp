// The yardstick of the start-up benchmark: a program that takes the terminal, enters
// the alternate screen, draws one line and waits for a key.
#include <termios.h>
#include <unistd.h>

int main() {
  termios saved;
  const bool tty = tcgetattr(STDIN_FILENO, &saved) == 0;
  if (tty) {
    termios raw = saved;
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
  }
  const char screen[] = "\033[?1049h\033[H\033[37;40m 4 \xe7\xb5\x82\xe4\xba\x86";  // " 4 終了"
  if (write(STDOUT_FILENO, screen, sizeof screen - 1) < 0) return 1;
  char key;
  if (read(STDIN_FILENO, &key, 1) < 0) return 1;
  if (tty) tcsetattr(STDIN_FILENO, TCSADRAIN, &saved);
  return 0;
}
