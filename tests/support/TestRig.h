#pragma once

// Everything that a test needs. Write tests inside namespace spinroll::test.

#include "support/AllocationCounter.h"
#include "support/Assertions.h"
#include "support/MessageLoop.h"
#include "support/Signals.h"
#include "support/TemporaryHome.h"
#include "support/TestHost.h"
#include "support/WindowRig.h"

#include <gtest/gtest.h>
