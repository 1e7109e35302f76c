/*
 * Defines the LogNet category that the header only declares.
 */
#include "Net/NetLog.h"

DEFINE_LOG_CATEGORY(LogNet);
