#include "chumonsho.h"

void kakuchumonshodisp(int) {}
void chumonshokeishiki() {}
