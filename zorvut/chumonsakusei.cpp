#include "chumonsho.h"

void chumonshosakusei() {}
