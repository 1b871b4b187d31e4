// In-app purchases as the step and the built-in variables see them.
#pragma once

#include <cstdint>

// The next store-purchase map queued by another thread (the asynchronous phase delivers it as
// event 66), or -1 when none is left.
int32_t IAP_NextPurchase();
// The map of the purchase event being run (iap_data), -1 outside one.
int32_t IAP_DataMap();
