#include "gyou.h"
