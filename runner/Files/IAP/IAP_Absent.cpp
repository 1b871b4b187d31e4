// Until in-app purchases are built: no store is connected and nothing is bought.
#include "Files/IAP/IAP.h"

int32_t IAP_NextPurchase() {
    return -1;
}
int32_t IAP_DataMap() {
    return -1;
}
