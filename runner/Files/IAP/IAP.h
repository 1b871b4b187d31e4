// The store: the products and purchases the game describes and buys, the requests that go to the
// store back end at once or wait until it is ready, and the back end's answers, delivered to the
// game as Other 66 with iap_data naming the answer's map.
//
// Requests and answers are maps outside the ds_map table while they wait. Requests wait in a
// ds_queue until the store can take them; answers wait in a second ds_queue, the only structure
// a back end may touch from another thread (under one lock). The back end here does nothing but
// answer an activation with "unavailable".
#pragma once

#include <cstdint>

class CDS_Map;

// Once per step, by the asynchronous phase: the first call takes every answer queued so far; each
// call then processes the next one, enters it in the ds_map table, makes it iap_data and answers
// its index; -1 ends the step's answers. The caller delivers Other 66 and destroys the map.
int32_t IAP_NextPurchase();
// The map of the store answer last delivered (iap_data), -1 before the first.
int32_t IAP_DataMap();

// The store's state as iap_status answers it: -2 never activated, -1 unavailable, 0 activating,
// 1 available, 2 busy with a purchase, consumption or product query, 3 restoring.
int32_t IAP_StoreStatus();

// Back ends post their answers here (any thread). The map (not in the ds_map table) carries
// "type" and, for product data, purchases and consumptions, "json": the store's answer as JSON text.
void IAP_PostEvent(CDS_Map* event);
// An answer {type 0, status}.
void IAP_PostStatus(int32_t status);

// The iap_* rows, in their fixed order.
void IAP_RegisterBuiltins();

// Frees every product, purchase, waiting request and answer; the store is never activated again.
void IAP_Reset();
