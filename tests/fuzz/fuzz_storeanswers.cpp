// The store's answers as a back end hands them over: the first byte picks the answer's type, the
// rest is the store's JSON text. Every answer is processed against a store with one product and
// one purchase.
#include <string>

#include "Files/DataStructures/DS_Map.h"
#include "Files/Function/Function_DataStructures.h"
#include "Files/IAP/IAP.h"
#include "fuzz/FuzzTarget.h"

namespace {
void ResetForInput() {
    Fuzz_ResetRuntime();
    IAP_Reset();
    Fuzz_SilenceConsoles();
}

void DeliverAll() {
    for (int32_t map = IAP_NextPurchase(); map >= 0; map = IAP_NextPurchase())
        DsMap_DestroyByIndex(map);
}
}  // namespace

FUZZ_TARGET(storeanswers) {
    if (size < 1 || size > (1 << 20)) return 0;
    ResetForInput();
    IAP_PostStatus(0);  // available
    DeliverAll();
    auto* answer = new CDS_Map();
    answer->AddRealOrString("type", data[0] % 6, nullptr);
    const std::string json(reinterpret_cast<const char*>(data + 1), size - 1);
    answer->AddRealOrString("json", 0, json.c_str());
    IAP_PostEvent(answer);
    DeliverAll();
    const int32_t status = IAP_StoreStatus();
    if (status < -2 || status > 3) __builtin_trap();
    ResetForInput();
    return 0;
}
