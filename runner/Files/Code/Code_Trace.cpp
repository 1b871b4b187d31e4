#include "Files/Code/Code_Trace.h"

TraceFrame* TraceFrameHead = nullptr;
