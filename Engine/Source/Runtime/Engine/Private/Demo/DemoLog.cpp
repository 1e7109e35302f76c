/*
 * Defines the LogDemo category once, as the header only declares it.
 */
#include "Demo/DemoLog.h"

DEFINE_LOG_CATEGORY(LogDemo);
