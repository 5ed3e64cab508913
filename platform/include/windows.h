// The classic API, as the library and the sample include it.
#pragma once

#include "win16/types.h"
#include "win16/kernel.h"
#include "win16/gdi.h"
#include "win16/user.h"
#include "win16/dialogs.h"
