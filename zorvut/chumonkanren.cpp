#include "chumonkanren.h"

void chumonkanren() {}
