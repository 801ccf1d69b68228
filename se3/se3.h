// SE3: a Shift-JIS text file edited in the user's own editor. The file goes to the
// editor as a UTF-8 copy and comes back with the lines the user did not touch byte for
// byte as they were; what Shift-JIS cannot hold is never replaced. Every message waits
// for a key, as the program that started this one clears the screen when it ends.
#pragma once

// `se3 FILE`, FILE a DOS path or a host path; returns the exit status: 0 when the file
// is as the user left it, 1 when it was left as it was.
int se3_main(int argc, char** argv);
