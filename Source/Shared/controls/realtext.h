// The program's one writer and reader of reals lives with the platform layer,
// so that the table and workbook readers below the core use it too.
#pragma once

#include "Platform/realtext.h"
