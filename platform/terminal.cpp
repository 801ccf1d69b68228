#include "terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <string>

#include "machine.h"
#include "shell.h"
#include "sjis.h"

namespace pc {

namespace {

// Long enough for the rest of a key's sequence to arrive, short enough to feel instant.
constexpr int kEscapeTimeoutMs = 50;
// A terminal sends a paste in one burst; this much silence means its end was lost.
constexpr int kPasteTimeoutMs = 1000;
// A terminal answers the width probe at once; over a slow line VAXEL_AMBIGUOUS decides.
constexpr int kProbeTimeoutMs = 200;

// What the program sets on the terminal (alternate screen, no auto-wrap, bracketed
// paste), and how to leave it as the shell expects: plain colours, a visible default
// cursor, auto-wrap, no bracketed paste, the main screen.
constexpr char kTakeOver[] = "\033[?1049h\033[?7l\033[?2004h";
constexpr char kHandBack[] = "\033[0m\033[?25h\033[0 q\033[?7h\033[?2004l\033[?1049l";

constexpr int kFatalSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGINT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Shared with the signal handlers.
termios g_saved_termios;
volatile sig_atomic_t g_taken_over = 0;  // raw mode and the alternate screen in force
volatile sig_atomic_t g_line_drawing = 0;  // the frame lines go out in DEC line drawing
int g_wake_pipe[2] = {-1, -1};  // a resize or a return from a stop wakes the key wait: repaint

// For benchmarks and tests only: the descriptor VAXEL_KEY_WAIT_FD names gets one byte each
// time the program, its screen flushed, waits for the next key; -1 when the variable is unset.
int g_key_wait_fd = -1;

int key_wait_fd() {
  const char* fd = std::getenv("VAXEL_KEY_WAIT_FD");
  return fd != nullptr && *fd != '\0' ? std::atoi(fd) : -1;
}

void write_all(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<size_t>(n);
  }
}

void write_out(const std::string& bytes) { write_all(STDOUT_FILENO, bytes.data(), bytes.size()); }

// Async-signal-safe: only write() and tcsetattr().
void hand_back_terminal() {
  if (!g_taken_over) return;
  g_taken_over = 0;
  // A flush cut short by a signal may have left the terminal in line drawing.
  if (g_line_drawing) write_all(STDOUT_FILENO, kLineDrawingOff, sizeof kLineDrawingOff - 1);
  write_all(STDOUT_FILENO, kHandBack, sizeof kHandBack - 1);
  tcsetattr(STDIN_FILENO, TCSADRAIN, &g_saved_termios);
}

void take_over_terminal() {
  termios raw = g_saved_termios;
  cfmakeraw(&raw);  // also clears ISIG: Ctrl-C is a key like any other
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  g_taken_over = 1;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
  write_all(STDOUT_FILENO, kTakeOver, sizeof kTakeOver - 1);
}

// Installed with SA_RESETHAND: the signal's default action follows the handler.
void on_fatal_signal(int sig) {
  hand_back_terminal();
  raise(sig);
}

void wake_for_repaint() {
  const char wake = 'w';
  if (write(g_wake_pipe[1], &wake, 1) < 0) {
    // The pipe is full: a wake-up is already waiting.
  }
}

void on_resize(int) {
  const int saved_errno = errno;
  wake_for_repaint();
  errno = saved_errno;
}

void install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  sigaction(sig, &sa, nullptr);
}

// A job-control stop gives the shell its terminal back; on the way on, the program
// takes it again and repaints. While a child has the terminal it stays the child's.
void on_stop(int) {
  const int saved_errno = errno;
  const bool had_terminal = g_taken_over != 0;
  hand_back_terminal();
  install(SIGTSTP, SIG_DFL, 0);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);  // stopped here until SIGCONT
  install(SIGTSTP, on_stop, SA_RESTART);
  if (had_terminal) {
    take_over_terminal();
    wake_for_repaint();
  }
  errno = saved_errno;
}

// Continued after a stop the program did not see coming (SIGSTOP): the shell may have
// changed the terminal's modes meanwhile.
void on_continue(int) {
  const int saved_errno = errno;
  if (g_taken_over) {
    take_over_terminal();
    wake_for_repaint();
  }
  errno = saved_errno;
}

bool drain_wake_pipe() {
  char buf[64];
  bool any = false;
  while (g_wake_pipe[0] >= 0 && read(g_wake_pipe[0], buf, sizeof buf) > 0) any = true;
  return any;
}

std::string utf8(std::u8string_view text) { return std::string(text.begin(), text.end()); }

std::string small_terminal_notice(int columns, int lines) {
  return "\033[0m\033[2J\033[1;1H" + utf8(u8"端末を 80×25 以上に広げてください (いま ") + std::to_string(columns) +
         utf8(u8"×") + std::to_string(lines) + ")";
}

}  // namespace

TerminalHost::TerminalHost() {
  boot(*this);
  g_key_wait_fd = key_wait_fd();
  tty_ = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &g_saved_termios) == 0;
  if (!tty_) return;
  if (g_wake_pipe[0] < 0 && pipe2(g_wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    g_wake_pipe[0] = g_wake_pipe[1] = -1;
  }
  install(SIGWINCH, on_resize, SA_RESTART);
  install(SIGTSTP, on_stop, SA_RESTART);
  install(SIGCONT, on_continue, SA_RESTART);
  for (int sig : kFatalSignals) install(sig, on_fatal_signal, SA_RESETHAND);
  [[maybe_unused]] static const bool restores_at_exit = std::atexit(hand_back_terminal) == 0;
  take_over_terminal();
  read_size();
  ambiguous_ = find_ambiguous_width();
  writer_.set_ambiguous_width(ambiguous_);
  g_line_drawing = ambiguous_ == AmbiguousWidth::Wide;
}

TerminalHost::~TerminalHost() { hand_back_terminal(); }

KeyEvent TerminalHost::wait_key() {
  for (;;) {
    if (const auto key = decoder_.next()) return *key;
    if (decoder_.take_refusal()) writer_.ring_bell();
    show_screen();
    if (g_key_wait_fd >= 0 && !decoder_.escape_pending() && !decoder_.paste_open()) write_all(g_key_wait_fd, "k", 1);
    wait_for_input();
  }
}

// A pending escape counts: wait_key() resolves it within the escape timeout.
bool TerminalHost::key_waiting() {
  if (decoder_.has_key() || decoder_.escape_pending()) return true;
  pollfd in{STDIN_FILENO, POLLIN, 0};
  return poll(&in, 1, 0) > 0;
}

void TerminalHost::pause_seconds(int seconds) {
  show_screen();
  if (seconds <= 0) return;
  timespec left{seconds, 0};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

int TerminalHost::run_command(std::string_view sjis_line) {
  return run_host_command(resolve_own_command(sjis_to_utf8(sjis_line), program_dir()));
}

int TerminalHost::run_host_command(const std::string& utf8_line) {
  show_screen_if_room();
  // From before the terminal is handed over until it is taken back, a Ctrl-C is the child's.
  const InterruptsIgnored for_the_child;
  suspend();
  const int status = run_shell(utf8_line);
  resume();
  return status;
}

int TerminalHost::run_program(const std::vector<std::string>& utf8_args) {
  show_screen_if_room();
  const InterruptsIgnored for_the_child;
  suspend();
  const int status = run_argv(utf8_args, program_dir());
  resume();
  return status;
}

// The last screen stays readable on the main screen, as on the PC, unless this program
// was started by another one of the suite, whose screen comes back.
void TerminalHost::end_program(int status) {
  show_screen_if_room();
  const bool leave_screen_behind = tty_ && std::getenv("VAXEL_NESTED") == nullptr;
  hand_back_terminal();
  if (leave_screen_behind) write_out(plain_screen(screen(), console().y(), ambiguous_));
  std::exit(status);
}

std::time_t TerminalHost::now() { return std::time(nullptr); }

void TerminalHost::show_screen() {
  take_resizes();
  wait_for_room();
  write_out(writer_.flush(screen(), console()));
}

void TerminalHost::show_screen_if_room() {
  take_resizes();
  if (!too_small()) write_out(writer_.flush(screen(), console()));
}

bool TerminalHost::too_small() const { return tty_ && (columns_ < kColumns || lines_ < kLines); }

// Keys typed meanwhile are dropped: they were meant for a screen the user could not see.
void TerminalHost::wait_for_room() {
  while (too_small()) {
    write_out(small_terminal_notice(columns_, lines_));
    writer_.invalidate();
    pollfd fds[2] = {{g_wake_pipe[0], POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    poll(fds, 2, g_wake_pipe[0] >= 0 ? -1 : 1000);
    if (fds[1].revents != 0) read_input(Input::Drop);
    drain_wake_pipe();
    read_size();
  }
}

void TerminalHost::take_resizes() {
  if (!drain_wake_pipe()) return;
  read_size();
  writer_.invalidate();
}

void TerminalHost::read_size() {
  winsize size{};
  if (ioctl(STDIN_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
    columns_ = kColumns;
    lines_ = kLines;
    return;
  }
  columns_ = size.ws_col;
  lines_ = size.ws_row;
}

void TerminalHost::wait_for_input() {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g_wake_pipe[0], POLLIN, 0}};
  const int timeout = decoder_.escape_pending() ? kEscapeTimeoutMs : decoder_.paste_open() ? kPasteTimeoutMs : -1;
  const int ready = poll(fds, 2, timeout);
  if (ready == 0) {
    decoder_.timeout();
    return;
  }
  if (ready > 0 && fds[0].revents != 0) read_input(Input::Keep);
}

void TerminalHost::read_input(Input what) {
  char buf[256];
  const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
  if (n > 0) {
    if (what == Input::Keep) decoder_.feed(std::string_view(buf, static_cast<size_t>(n)));
    return;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  end_program(1);  // end of input: nobody is left to answer the program
}

void TerminalHost::suspend() { hand_back_terminal(); }

// VAXEL_AMBIGUOUS, or else the terminal's answer to the probe, whose keys typed meanwhile
// go to the key decoder. Output that is no terminal is not asked.
AmbiguousWidth TerminalHost::find_ambiguous_width() {
  if (const auto setting = ambiguous_width_setting(std::getenv("VAXEL_AMBIGUOUS"))) return *setting;
  if (!isatty(STDOUT_FILENO)) return AmbiguousWidth::Narrow;
  std::string typed;
  const AmbiguousWidth width = probe_ambiguous_width(STDIN_FILENO, STDOUT_FILENO, kProbeTimeoutMs, typed);
  decoder_.feed(typed);
  return width;
}

void TerminalHost::resume() {
  if (!tty_) return;
  take_over_terminal();
  read_size();
  writer_.invalidate();
}

}  // namespace pc
