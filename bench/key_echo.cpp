// The yardstick of the key benchmarks: a program in raw mode that answers each key with
// as many bytes as the program measured beside it sent for that key (the first argument,
// 1 without it), in one write, and then tells its wait for the next key as the programs do.
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const std::string answer(argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1, 'x');
  const char* hook_fd = std::getenv("VAXEL_KEY_WAIT_FD");
  const int hook = hook_fd != nullptr ? std::atoi(hook_fd) : -1;
  termios raw;
  if (tcgetattr(STDIN_FILENO, &raw) == 0) {
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
  }
  char key[64];
  for (;;) {
    if (hook >= 0 && write(hook, "k", 1) != 1) return 1;
    if (read(STDIN_FILENO, key, sizeof key) <= 0) return 0;
    for (size_t sent = 0; sent < answer.size();) {
      const ssize_t n = write(STDOUT_FILENO, answer.data() + sent, answer.size() - sent);
      if (n <= 0) return 1;
      sent += static_cast<size_t>(n);
    }
  }
}
