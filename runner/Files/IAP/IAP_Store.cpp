// The store's tables, its request gate, the answers of the back end and the iap_* built-ins.
#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/DataStructures/DS_List.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Stack.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Function/Function_DataStructures.h"
#include "Files/Function/Function_Frame.h"
#include "Files/IAP/IAP.h"
#include "Files/IO/IO_Json.h"

namespace {

using Text = std::optional<std::string>;

struct IAPProduct {
    Text id, title, description, price, type;
    bool verified = false;

    // The five texts; `verified` stays.
    void CopyFrom(const IAPProduct& from) {
        id = from.id;
        title = from.title;
        description = from.description;
        price = from.price;
        type = from.type;
    }
};

struct IAPPurchase {
    Text order, product, receipt, token, payload;
    int32_t response = 0;
    int32_t time = 0;
    int32_t status = -2;  // -2 until the store has answered; 0 purchased
};

enum StoreStatusValue : int32_t {
    STORE_NEVER_ACTIVATED = -2,
    STORE_UNAVAILABLE = -1,
    STORE_ACTIVATING = 0,
    STORE_AVAILABLE = 1,
    STORE_BUSY = 2,
    STORE_RESTORING = 3,
};

enum RequestType : int32_t {
    REQUEST_ACTIVATE = 0,
    REQUEST_PURCHASE = 1,
    REQUEST_CONSUME = 2,
    REQUEST_PRODUCT = 3,
    REQUEST_RESTORE = 4,
};

struct StoreState {
    std::vector<IAPProduct*> products;
    std::vector<IAPPurchase*> purchases;  // null: an invalidated entry, reused first
    int32_t status = STORE_NEVER_ACTIVATED;
    int32_t deferredQueue = -1;  // ds_queue of request maps, made on first use
    int32_t dataMap = -1;        // iap_data
    // The answers taken at the start of this step's delivery, and how far it has gone.
    std::vector<CDS_Map*> taken;
    size_t nextTaken = 0;
    bool delivering = false;
};

StoreState g_store;

// The answers the back end posted; the only state another thread may touch.
std::mutex g_eventMutex;
std::vector<CDS_Map*> g_events;

// ---- Maps outside the table ----

const ScriptValue* Lookup(const CDS_Map* map, const char* key) {
    ScriptValue k;
    ScriptValue_MakeString(&k, key);
    const CDS_MapEntry* entry = map->Find(&k);
    ScriptValue_Release(&k);
    return entry ? &entry->value : nullptr;
}

void Remove(CDS_Map* map, const char* key) {
    ScriptValue k;
    ScriptValue_MakeString(&k, key);
    map->Delete(&k);
    ScriptValue_Release(&k);
}

bool IsNumber(const ScriptValue* v) {
    return v && (v->Is(ValueKind::Real) || v->Is(ValueKind::Int32) || v->Is(ValueKind::Int64) ||
                 v->Is(ValueKind::Bool));
}

double NumberOf(const ScriptValue* v) {
    if (!v) return 0;
    ScriptValue copy = *v;
    return IsNumber(v) ? ScriptValue_ToReal(&copy) : 0;
}

const char* TextOf(const ScriptValue* v) {
    return v && v->Is(ValueKind::String) ? ScriptValue_GetText(v) : nullptr;
}

struct MapPair {
    const char* key;
    double number;
    const char* text;
};

// A new map outside the table holding the pairs (text when given, else the number).
CDS_Map* MakeMap(std::initializer_list<MapPair> pairs) {
    auto* map = new CDS_Map();
    for (const MapPair& p : pairs)
        map->AddRealOrString(p.key, p.number, p.text);
    return map;
}

const char* Or(const Text& text, const char* otherwise) {
    return text ? text->c_str() : otherwise;
}

// ---- JSON answers ----

// The parsed "json" text of an answer (Null when absent or not JSON).
JsonValue AnswerJson(const CDS_Map* map) {
    JsonValue json;
    const char* text = TextOf(Lookup(map, "json"));
    if (!text || Json_Tokenise(text, strlen(text), &json) != json_success) json = JsonValue();
    return json;
}

std::string JsonText(const JsonValue& v) {
    return v.type == JsonValue::String ? v.text : Json_Write(v);
}

double JsonReal(const JsonValue& v) {
    switch (v.type) {
    case JsonValue::Boolean: return v.boolean ? 1 : 0;
    case JsonValue::Double: return v.number;
    case JsonValue::Int: return static_cast<double>(v.integer);
    case JsonValue::String: return strtod(v.text.c_str(), nullptr);
    default: return 0;
    }
}

int32_t JsonInt(const JsonValue& v) {
    const double d = JsonReal(v);
    if (!(d > -2147483649.0 && d < 2147483648.0)) return 0;
    return static_cast<int32_t>(d);
}

void ProductFromJson(IAPProduct* product, const JsonValue& object) {
    for (const JsonMember& m : object.members) {
        if (m.value.type != JsonValue::String) continue;
        const char* name = m.name.c_str();
        if (!strcasecmp(name, "productId")) product->id = m.value.text;
        else if (!strcasecmp(name, "title")) product->title = m.value.text;
        else if (!strcasecmp(name, "price")) product->price = m.value.text;
        else if (!strcasecmp(name, "description")) product->description = m.value.text;
        else if (!strcasecmp(name, "type")) product->type = m.value.text;
    }
}

// Fills the purchase; answers the purchase index the store gave, -1 when it gave none.
int32_t PurchaseFromJson(IAPPurchase* purchase, const JsonValue& object) {
    int32_t index = -1;
    for (const JsonMember& m : object.members) {
        if (m.value.type == JsonValue::Null) continue;
        const char* name = m.name.c_str();
        if (!strcasecmp(name, "orderId")) purchase->order = JsonText(m.value);
        else if (!strcasecmp(name, "productId")) purchase->product = JsonText(m.value);
        else if (!strcasecmp(name, "purchaseState")) purchase->status = JsonInt(m.value);
        else if (!strcasecmp(name, "purchaseTime")) {
            const double t = JsonReal(m.value);
            purchase->time = (t > -2147483649.0 && t < 2147483648.0) ? static_cast<int32_t>(t) : 0;
        } else if (!strcasecmp(name, "purchaseToken")) purchase->token = JsonText(m.value);
        else if (!strcasecmp(name, "response")) purchase->response = JsonInt(m.value);
        else if (!strcasecmp(name, "developerPayload")) purchase->payload = JsonText(m.value);
        else if (!strcasecmp(name, "receipt")) purchase->receipt = JsonText(m.value);
        else if (!strcasecmp(name, "purchaseIndex")) index = JsonInt(m.value);
    }
    return index;
}

// ---- Records and the game's maps ----

void ProductFromMap(IAPProduct* product, int32_t mapIndex) {
    const CDS_Map* map = DsMap_Get(mapIndex);
    if (!map) return;
    if (const char* t = TextOf(Lookup(map, "id"))) product->id = t;
    if (const char* t = TextOf(Lookup(map, "title"))) product->title = t;
    if (const char* t = TextOf(Lookup(map, "description"))) product->description = t;
    const ScriptValue* price = Lookup(map, "price");
    if (IsNumber(price)) {
        char text[64];
        snprintf(text, sizeof text, "%.2f", NumberOf(price));
        product->price = text;
    } else if (const char* t = TextOf(price)) {
        product->price = t;
    }
    if (const char* t = TextOf(Lookup(map, "type"))) product->type = t;
    else if (const char* t2 = TextOf(Lookup(map, "itemType"))) product->type = t2;
}

void ProductToMap(const IAPProduct& product, int32_t map) {
    DsMap_Clear(map);
    if (product.id) DsMap_AddString(map, "id", product.id->c_str());
    if (product.title) DsMap_AddString(map, "title", product.title->c_str());
    if (product.description) DsMap_AddString(map, "description", product.description->c_str());
    if (product.price) DsMap_AddString(map, "price", product.price->c_str());
    if (product.type) DsMap_AddString(map, "type", product.type->c_str());
    DsMap_AddReal(map, "verified", product.verified ? 1 : 0);
}

void PurchaseToMap(const IAPPurchase& purchase, int32_t map) {
    DsMap_Clear(map);
    DsMap_AddString(map, "product", Or(purchase.product, ""));
    DsMap_AddString(map, "order", Or(purchase.order, ""));
    DsMap_AddString(map, "receipt", Or(purchase.receipt, ""));
    DsMap_AddString(map, "payload", Or(purchase.payload, ""));
    DsMap_AddString(map, "token", Or(purchase.token, ""));
    DsMap_AddReal(map, "status", purchase.status);
    DsMap_AddReal(map, "time", purchase.time);
    DsMap_AddReal(map, "response", purchase.response);
}

// ---- Tables ----

int32_t FindProductById(const char* id) {
    if (!id) return -1;
    for (size_t i = 0; i < g_store.products.size(); ++i)
        if (g_store.products[i]->id && *g_store.products[i]->id == id) return static_cast<int32_t>(i);
    return -1;
}

// A real names an index; anything else is read as the product's id.
int32_t FindProduct(ScriptValue* args, int i) {
    if (IsNumber(&args[i])) {
        const int32_t index = QZGI32(args, i);
        return index >= 0 && index < static_cast<int32_t>(g_store.products.size()) ? index : -1;
    }
    return FindProductById(QZGS(args, i));
}

int32_t FindPurchaseByOrder(const char* order) {
    if (!order) return -1;
    for (size_t i = 0; i < g_store.purchases.size(); ++i) {
        const IAPPurchase* p = g_store.purchases[i];
        if (p && p->order && *p->order == order) return static_cast<int32_t>(i);
    }
    return -1;
}

// A real is taken as the index as it is (callers check the range); a string names an order.
int32_t FindPurchase(ScriptValue* args, int i) {
    if (IsNumber(&args[i])) return QZGI32(args, i);
    if (args[i].Is(ValueKind::String)) return FindPurchaseByOrder(QZGS(args, i));
    return -1;
}

int32_t FindPurchaseByProduct(const char* product) {
    if (!product) return -1;
    for (size_t i = 0; i < g_store.purchases.size(); ++i) {
        const IAPPurchase* p = g_store.purchases[i];
        if (p && p->product && *p->product == product && p->status == 0) return static_cast<int32_t>(i);
    }
    return -1;
}

IAPPurchase* LivePurchase(int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(g_store.purchases.size()) ? g_store.purchases[index]
                                                                                : nullptr;
}

// The lowest empty entry, else a new one at the end; either gets a fresh record.
int32_t NewPurchase() {
    for (size_t i = 0; i < g_store.purchases.size(); ++i) {
        if (!g_store.purchases[i]) {
            g_store.purchases[i] = new IAPPurchase();
            return static_cast<int32_t>(i);
        }
    }
    g_store.purchases.push_back(new IAPPurchase());
    return static_cast<int32_t>(g_store.purchases.size() - 1);
}

void ProductsFromList(int32_t listIndex) {
    const CDS_List* list = DsList_Get(listIndex);
    if (!list) return;
    const int32_t n = list->Size();
    g_store.products.reserve(g_store.products.size() + static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const double entry = NumberOf(list->GetItem(i));
        if (entry < 0 || entry >= 2147483648.0) continue;
        auto* product = new IAPProduct();
        g_store.products.push_back(product);
        ProductFromMap(product, static_cast<int32_t>(entry));
    }
}

void ProductsFromJsonText(const char* text) {
    const int32_t m = Json_DecodeText(text ? text : "");
    const CDS_Map* map = DsMap_Get(m);
    if (!map) return;
    g_store.products.reserve(g_store.products.size() + static_cast<size_t>(map->Size()));
    map->ForEach([](const CDS_MapEntry* entry) {
        auto* product = new IAPProduct();
        g_store.products.push_back(product);
        if (const char* key = TextOf(&entry->key)) product->id = key;
        const double value = NumberOf(&entry->value);
        if (IsNumber(&entry->value) && value >= 0 && value < 2147483648.0)
            ProductFromMap(product, static_cast<int32_t>(value));
    });
    DsMap_Clear(m);
    DsMap_DestroyByIndex(m);
}

// ---- The back end of this platform: only activation answers ----

void StoreBackend_Activate() {
    IAP_PostStatus(-1);
}
void StoreBackend_Purchase(const char*, const char*, int32_t) {}
void StoreBackend_Consume(const char*) {}
void StoreBackend_QueryProduct(const char*) {}
void StoreBackend_RestoreAll() {}

// ---- Requests ----

int32_t RequestType(const CDS_Map* request) {
    return static_cast<int32_t>(NumberOf(Lookup(request, "type")));
}

void ExecuteRequest(CDS_Map* request) {
    const char* product = TextOf(Lookup(request, "product"));
    switch (RequestType(request)) {
    case REQUEST_ACTIVATE:
        g_store.status = STORE_ACTIVATING;
        StoreBackend_Activate();
        break;
    case REQUEST_PURCHASE:
        g_store.status = STORE_BUSY;
        StoreBackend_Purchase(product, TextOf(Lookup(request, "payload")),
                              static_cast<int32_t>(NumberOf(Lookup(request, "purchaseIndex"))));
        break;
    case REQUEST_CONSUME:
        g_store.status = STORE_BUSY;
        StoreBackend_Consume(product);
        break;
    case REQUEST_PRODUCT:
        g_store.status = STORE_BUSY;
        StoreBackend_QueryProduct(product);
        break;
    case REQUEST_RESTORE:
        g_store.status = STORE_RESTORING;
        StoreBackend_RestoreAll();
        break;
    default:
        g_store.status = STORE_AVAILABLE;
        break;
    }
    delete request;
}

void Defer(CDS_Map* request) {
    MessageConsole->Output("BILLING: Request deferred, store isn't available right now\n");
    if (!DsQueue_Get(g_store.deferredQueue)) g_store.deferredQueue = DsQueue_Create();
    const DsQueueArg arg{0, request};
    DsQueue_EnqueueFromArgs(g_store.deferredQueue, 1, &arg);
}

// The next deferred request, or null.
CDS_Map* TakeDeferred() {
    CDS_Queue* queue = DsQueue_Get(g_store.deferredQueue);
    while (queue && !queue->Empty()) {
        ScriptValue value;
        ScriptValue_SetUndefined(&value);
        DsQueue_Dequeue(g_store.deferredQueue, &value);
        if (value.Is(ValueKind::Pointer) && value.ptr) return static_cast<CDS_Map*>(value.ptr);
        ScriptValue_Release(&value);
    }
    return nullptr;
}

// The gate of every request but activation.
void SubmitRequest(CDS_Map* request) {
    switch (g_store.status) {
    case STORE_AVAILABLE: ExecuteRequest(request); return;
    case STORE_ACTIVATING:
    case STORE_BUSY: Defer(request); return;
    case STORE_NEVER_ACTIVATED:
    case STORE_UNAVAILABLE: MessageConsole->Output("BILLING: Request ignored; Store is not available\n"); break;
    default: break;
    }
    delete request;
}

void SubmitActivation(CDS_Map* request) {
    switch (g_store.status) {
    case STORE_NEVER_ACTIVATED:
    case STORE_UNAVAILABLE: ExecuteRequest(request); return;
    case STORE_ACTIVATING:
    case STORE_BUSY: Defer(request); return;
    case STORE_AVAILABLE: MessageConsole->Output("BILLING: Activate request ignored; Store has already loaded\n"); break;
    default: break;
    }
    delete request;
}

// ---- Answers ----

void OnProductData(CDS_Map* map) {
    const JsonValue json = AnswerJson(map);
    IAPProduct answer;
    ProductFromJson(&answer, json);
    int32_t index = -1;
    if (answer.id) {
        index = FindProductById(answer.id->c_str());
        if (index < 0) {
            g_store.products.push_back(new IAPProduct());
            index = static_cast<int32_t>(g_store.products.size() - 1);
        }
        g_store.products[index]->CopyFrom(answer);
        g_store.products[index]->verified = true;
    }
    map->AddRealOrString("product", 0, answer.id ? answer.id->c_str() : nullptr);
    map->AddRealOrString("index", index, nullptr);
    Remove(map, "json");
}

void OnPurchase(CDS_Map* map) {
    const JsonValue json = AnswerJson(map);
    IAPPurchase answer;
    int32_t p = PurchaseFromJson(&answer, json);
    if (answer.product) {
        const IAPPurchase* named = LivePurchase(p);
        if (!named || !named->product || strcasecmp(named->product->c_str(), answer.product->c_str()) != 0) {
            p = answer.order ? FindPurchaseByOrder(answer.order->c_str()) : -1;
            if (p < 0) p = FindPurchaseByProduct(answer.product->c_str());
            if (p < 0) p = NewPurchase();
        }
        *g_store.purchases[p] = answer;
    }
    map->AddRealOrString("index", p, nullptr);
    map->AddRealOrString("response", answer.response, nullptr);
    Remove(map, "json");
}

void OnConsume(CDS_Map* map) {
    const JsonValue json = AnswerJson(map);
    Text product, token;
    bool consumed = false;
    for (const JsonMember& m : json.members) {
        if (m.value.type != JsonValue::String) continue;
        if (!strcasecmp(m.name.c_str(), "productId")) product = m.value.text;
        else if (!strcasecmp(m.name.c_str(), "token")) token = m.value.text;
        else if (!strcasecmp(m.name.c_str(), "consumed")) consumed = !strcasecmp(m.value.text.c_str(), "true");
    }
    if (product && consumed) {
        MessageConsole->Output("BILLING(R): Product %s has been consumed\n", product->c_str());
        for (size_t i = 0; token && i < g_store.purchases.size(); ++i) {
            IAPPurchase* p = g_store.purchases[i];
            if (p && p->product && p->token && *p->product == *product && *p->token == *token) {
                MessageConsole->Output("BILLING(R): Invalidating purchase %d\n", static_cast<int32_t>(i));
                delete p;
                g_store.purchases[i] = nullptr;
            }
        }
    }
    map->AddRealOrString("product", 0, product ? product->c_str() : nullptr);
    map->AddRealOrString("consumed", consumed ? 1 : 0, nullptr);
    Remove(map, "json");
}

void ProcessEvent(CDS_Map* map) {
    const ScriptValue* type = Lookup(map, "type");
    if (!type) return;
    switch (static_cast<int32_t>(lround(NumberOf(type)))) {
    case 0: {
        const ScriptValue* status = Lookup(map, "status");
        if (!IsNumber(status) || NumberOf(status) != 0) {
            g_store.status = STORE_UNAVAILABLE;
            return;
        }
        break;
    }
    case 1:
        OnProductData(map);
        if (g_store.status == STORE_ACTIVATING) return;
        break;
    case 2:
        OnPurchase(map);
        if (g_store.status == STORE_ACTIVATING || g_store.status == STORE_RESTORING) return;
        break;
    case 3: OnConsume(map); break;
    case 4: break;
    default: return;
    }
    g_store.status = STORE_AVAILABLE;
    if (CDS_Map* request = TakeDeferred()) {
        MessageConsole->Output("BILLING: Executing deferred request=%d\n", RequestType(request));
        ExecuteRequest(request);
    }
}

// ---- Built-ins ----

BUILTIN(F_IapActivate) {
    if (argc < 1) return;
    if (IsNumber(&args[0])) ProductsFromList(QZGI32(args, 0));
    else if (args[0].Is(ValueKind::String)) ProductsFromJsonText(QZGS(args, 0));
    SubmitActivation(MakeMap({{"type", REQUEST_ACTIVATE, nullptr}}));
}

BUILTIN(F_IapStatus) {
    Result_SetReal(result, g_store.status);
}

BUILTIN(F_IapAcquire) {
    if (argc < 2) return Result_SetReal(result, -1);
    const int32_t index = FindProduct(args, 0);
    if (index < 0) {
        const std::string asked = ScriptValue_TextForm(&args[0]);
        MessageConsole->Output("BILLING(R): Error, product %s does not exist\n", asked.c_str());
        return Result_SetReal(result, -1);
    }
    const char* id = Or(g_store.products[index]->id, "");
    const char* payload = QZGS(args, 1);
    const int32_t purchase = NewPurchase();
    g_store.purchases[purchase]->product = g_store.products[index]->id;
    SubmitRequest(MakeMap({{"type", REQUEST_PURCHASE, nullptr},
                           {"product", 0, id},
                           {"payload", 0, payload ? payload : ""},
                           {"purchaseIndex", static_cast<double>(purchase), nullptr}}));
    Result_SetReal(result, purchase);
}

BUILTIN(F_IapConsume) {
    if (argc < 1) return;
    const int32_t index = FindProduct(args, 0);
    if (index < 0) {
        MessageConsole->Output("BILLING(R): Error, product %d does not exist\n", index);
        return;
    }
    SubmitRequest(MakeMap({{"type", REQUEST_CONSUME, nullptr}, {"product", 0, Or(g_store.products[index]->id, "")}}));
}

BUILTIN(F_IapIsPurchased) {
    if (argc < 1) return Result_SetReal(result, 0);
    Result_SetReal(result, FindPurchaseByProduct(QZGS(args, 0)) >= 0 ? 1 : 0);
}

BUILTIN(F_IapEnumerateProducts) {
    if (argc < 1) return;
    const int32_t list = QZGI32(args, 0);
    if (!DsList_Get(list)) return Builtin_ReportError(DsMissingIndexText);
    for (const IAPProduct* product : g_store.products) {
        ScriptValue id;
        ScriptValue_MakeString(&id, Or(product->id, ""));
        DsList_Get(list)->Add(&id);
        ScriptValue_Release(&id);
    }
}

BUILTIN(F_IapRestoreAll) {
    SubmitRequest(MakeMap({{"type", REQUEST_RESTORE, nullptr}}));
}

BUILTIN(F_IapProductDetails) {
    if (argc < 2) return Result_SetReal(result, 0);
    const int32_t index = FindProduct(args, 0);
    if (index < 0) return Result_SetReal(result, 0);
    const IAPProduct* product = g_store.products[index];
    if (!product->verified)
        SubmitRequest(MakeMap({{"type", REQUEST_PRODUCT, nullptr}, {"product", 0, Or(product->id, "")}}));
    ProductToMap(*product, QZGI32(args, 1));
    Result_SetReal(result, 1);
}

BUILTIN(F_IapPurchaseDetails) {
    if (argc < 2) return Result_SetReal(result, 0);
    const IAPPurchase* purchase = LivePurchase(FindPurchase(args, 0));
    if (!purchase) return Result_SetReal(result, 0);
    PurchaseToMap(*purchase, QZGI32(args, 1));
    Result_SetReal(result, 1);
}

BUILTIN(F_IapDeprecated) {
    Error_ShowMessage("IAP routine has been deprecated", true);
}

const BuiltinRow kRows[] = {
    {"iap_activate", F_IapActivate, 1, 0},
    {"iap_status", F_IapStatus, 0, 0},
    {"iap_acquire", F_IapAcquire, 2, 0},
    {"iap_consume", F_IapConsume, 1, 0},
    {"iap_is_purchased", F_IapIsPurchased, 1, 0},
    {"iap_enumerate_products", F_IapEnumerateProducts, 1, 0},
    {"iap_restore_all", F_IapRestoreAll, 0, 0},
    {"iap_product_details", F_IapProductDetails, 2, 0},
    {"iap_purchase_details", F_IapPurchaseDetails, 2, 0},
    {"iap_store_status", F_IapStatus, 0, 0},
    {"iap_event_queue", F_IapDeprecated, 0, 0},
    {"iap_product_status", F_IapDeprecated, 1, 0},
    {"iap_is_downloaded", F_IapDeprecated, 1, 0},
    {"iap_product_files", F_IapDeprecated, 2, 0},
    {"iap_files_purchased", F_IapDeprecated, 0, 0},
};

}  // namespace

int32_t IAP_NextPurchase() {
    if (!g_store.delivering) {
        std::lock_guard<std::mutex> lock(g_eventMutex);
        g_store.taken.swap(g_events);
        g_store.nextTaken = 0;
        g_store.delivering = true;
    }
    if (g_store.nextTaken >= g_store.taken.size()) {
        g_store.taken.clear();
        g_store.delivering = false;
        return -1;
    }
    CDS_Map* map = g_store.taken[g_store.nextTaken++];
    const int32_t index = DsMap_Register(map);
    ProcessEvent(map);
    g_store.dataMap = index;
    return index;
}

int32_t IAP_DataMap() {
    return g_store.dataMap;
}

int32_t IAP_StoreStatus() {
    return g_store.status;
}

void IAP_PostEvent(CDS_Map* event) {
    if (!event) return;
    std::lock_guard<std::mutex> lock(g_eventMutex);
    g_events.push_back(event);
}

void IAP_PostStatus(int32_t status) {
    IAP_PostEvent(MakeMap({{"type", 0, nullptr}, {"status", static_cast<double>(status), nullptr}}));
}

void IAP_RegisterBuiltins() {
    Builtin_AddRows(kRows);
}

void IAP_Reset() {
    while (CDS_Map* request = TakeDeferred())
        delete request;
    if (DsQueue_Get(g_store.deferredQueue)) DsQueue_Delete(g_store.deferredQueue);
    for (size_t i = g_store.nextTaken; i < g_store.taken.size(); ++i)
        delete g_store.taken[i];
    {
        std::lock_guard<std::mutex> lock(g_eventMutex);
        for (CDS_Map* event : g_events)
            delete event;
        g_events.clear();
    }
    for (IAPProduct* product : g_store.products)
        delete product;
    for (IAPPurchase* purchase : g_store.purchases)
        delete purchase;
    g_store = StoreState();
}
