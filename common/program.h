// The start and the end that both working programs share.
#pragma once

// Start-up, in order: the EMS request, the clock and today's date, break checking off,
// the text screen (set to 25 lines when text25), the graphics plane, the data directory
// with the saves that were cut off finished.
class Program {
 public:
  explicit Program(bool text25);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // "EMS_on" or "EMS_off", for the title line.
  const char* emsm() const { return emsm_; }
  // The graphics plane cleared, the text screen and break checking given back, the
  // status handed on; the screen keeps what it shows.
  [[noreturn]] void end(int status = 0) const;

 private:
  const char* emsm_;
  bool save_cbrk_;
};
