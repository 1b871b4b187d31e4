// The store: its status through activation, the request gate, product and purchase records, the
// answers a back end posts and the deprecated rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/DataStructures/DS_List.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Function/Function_DataStructures.h"
#include "Files/Function/Function_Table.h"
#include "Files/IAP/IAP.h"
#include "Files/Run/Run_PendingRoom.h"
#include "Files/Runner/Runner_Reset.h"
#include "runner/Runner/GameDataTestSupport.h"
#include "support/OwnedValue.h"

namespace {

using testsupport::Val;

class Store : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime_ResetAll();
        savedTrace = TraceConsole;
        savedMessage = MessageConsole;
        TraceConsole = &trace;
        MessageConsole = &message;
        HeadlessMode = true;
        IAP_RegisterBuiltins();
    }
    void TearDown() override {
        Runtime_ResetAll();
        TraceConsole = savedTrace;
        MessageConsole = savedMessage;
    }

    Val Call(const char* name, std::initializer_list<Val> args = {}) {
        int id = -1;
        EXPECT_TRUE(Function_Find(name, &id)) << name;
        std::vector<ScriptValue> values;
        for (const Val& a : args)
            values.push_back(a.v);
        ScriptValue result;
        ScriptValue_SetUndefined(&result);
        Function_CallByIndexArray(nullptr, nullptr, &result, static_cast<int>(values.size()), id, values.data());
        Val out = Val::Of(&result);
        ScriptValue_Release(&result);
        return out;
    }

    // A ds_list of product maps, as a game hands it to iap_activate.
    static int32_t ProductList(std::initializer_list<std::initializer_list<DsMapPair>> products) {
        const int32_t list = DsList_Create();
        for (auto pairs : products) {
            ScriptValue index;
            ScriptValue_MakeReal(&index, DsMap_CreateFromPairs(pairs));
            DsList_Get(list)->Add(&index);
        }
        return list;
    }

    // One step's store answers as the asynchronous phase takes them: each map's keys as text.
    std::vector<std::string> DeliverAnswers() {
        std::vector<std::string> seen;
        for (int32_t map = IAP_NextPurchase(); map >= 0; map = IAP_NextPurchase()) {
            EXPECT_EQ(IAP_DataMap(), map);
            seen.push_back(Describe(map));
            DsMap_DestroyByIndex(map);
        }
        return seen;
    }

    // "key=value" pairs of a map in key order, texts quoted.
    static std::string Describe(int32_t map) {
        std::vector<std::string> pairs;
        DsMap_Get(map)->ForEach([&](const CDS_MapEntry* e) {
            ScriptValue key = e->key, value = e->value;
            const std::string text = ScriptValue_TextForm(&value);
            pairs.push_back(ScriptValue_TextForm(&key) + "=" + (value.Is(ValueKind::String) ? "\"" + text + "\"" : text));
        });
        std::sort(pairs.begin(), pairs.end());
        std::string out;
        for (const std::string& p : pairs)
            out += (out.empty() ? "" : " ") + p;
        return out;
    }

    static std::string Field(int32_t map, const char* key) {
        ScriptValue k;
        ScriptValue_MakeString(&k, key);
        const CDS_MapEntry* e = DsMap_Get(map)->Find(&k);
        ScriptValue_Release(&k);
        if (!e) return "<none>";
        ScriptValue v = e->value;
        return ScriptValue_TextForm(&v);
    }

    // Posts an answer of the back end carrying the store's JSON text.
    static void PostAnswer(int type, const char* json) {
        auto* map = new CDS_Map();
        map->AddRealOrString("type", type, nullptr);
        if (json) map->AddRealOrString("json", 0, json);
        IAP_PostEvent(map);
    }

    // The store reports itself available (an answer {type 0, status 0}).
    void MakeAvailable() {
        IAP_PostStatus(0);
        DeliverAnswers();
        ASSERT_EQ(IAP_StoreStatus(), 1);
    }

    RecordingConsole trace, message;
    tagIConsole* savedTrace = nullptr;
    tagIConsole* savedMessage = nullptr;
};

TEST_F(Store, ActivationReportsTheStoreUnavailableOnceAndRequestsAreThenRefused) {
    EXPECT_EQ(Call("iap_status").real(), -2);
    Call("iap_activate", {ProductList({{{"id", 0, "gem"}}})});
    EXPECT_EQ(Call("iap_status").real(), 0);
    EXPECT_EQ(Call("iap_store_status").real(), 0);

    EXPECT_EQ(DeliverAnswers(), std::vector<std::string>{"status=-1 type=0"});
    EXPECT_EQ(Call("iap_status").real(), -1);
    EXPECT_TRUE(DeliverAnswers().empty());  // nothing more the next step

    // A purchase still takes an entry, but the request goes nowhere.
    message.out.clear();
    EXPECT_EQ(Call("iap_acquire", {"gem", "payload"}).real(), 0);
    EXPECT_EQ(message.out, "BILLING: Request ignored; Store is not available\n");
    const int32_t details = DsMap_Create();
    EXPECT_EQ(Call("iap_purchase_details", {0, details}).real(), 1);
    EXPECT_EQ(Field(details, "product"), "gem");
    EXPECT_EQ(Field(details, "status"), "-2");
    message.out.clear();
    Call("iap_restore_all");
    EXPECT_EQ(message.out, "BILLING: Request ignored; Store is not available\n");
}

TEST_F(Store, ProductMapsGiveTheirFields) {
    struct Case {
        const char* what;
        std::initializer_list<DsMapPair> product;
        const char* price;
        const char* type;
    } cases[] = {
        {"a real price", {{"id", 0, "p"}, {"price", 1.5, nullptr}}, "1.50", "<none>"},
        {"a text price", {{"id", 0, "p"}, {"price", 0, "3,00 EUR"}}, "3,00 EUR", "<none>"},
        {"itemType stands in", {{"id", 0, "p"}, {"itemType", 0, "consumable"}}, "<none>", "consumable"},
        {"type wins", {{"id", 0, "p"}, {"type", 0, "durable"}, {"itemType", 0, "consumable"}}, "<none>", "durable"},
        {"a number type", {{"id", 0, "p"}, {"type", 3, nullptr}, {"itemType", 0, "sub"}}, "<none>", "sub"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IAP_Reset();
        Call("iap_activate", {ProductList({c.product})});
        const int32_t map = DsMap_Create();
        EXPECT_EQ(Call("iap_product_details", {"p", map}).real(), 1);
        EXPECT_EQ(Field(map, "id"), "p");
        EXPECT_EQ(Field(map, "price"), c.price);
        EXPECT_EQ(Field(map, "type"), c.type);
        EXPECT_EQ(Field(map, "verified"), "0");
    }
    EXPECT_EQ(Call("iap_product_details", {"missing", DsMap_Create()}).real(), 0);
    EXPECT_EQ(Call("iap_product_details", {5, DsMap_Create()}).real(), 0);
}

TEST_F(Store, ActivatingTwiceAppendsTheProductsAgain) {
    const char* json = R"({"gem": -1, "gold": -1})";
    Call("iap_activate", {json});
    DeliverAnswers();
    Call("iap_activate", {json});
    const int32_t list = DsList_Create();
    Call("iap_enumerate_products", {list});
    std::vector<std::string> ids;
    for (int32_t i = 0; i < DsList_Get(list)->Size(); ++i)
        ids.push_back(ScriptValue_GetText(DsList_Get(list)->GetItem(i)));
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"gem", "gem", "gold", "gold"}));
}

TEST_F(Store, RequestsWaitWhileTheStoreIsBusyAndOneGoesPerAnswer) {
    Call("iap_activate", {ProductList({{{"id", 0, "gem"}}, {{"id", 0, "gold"}}})});
    message.out.clear();
    EXPECT_EQ(Call("iap_acquire", {"gem", ""}).real(), 0);  // activating: the request waits
    Call("iap_consume", {1});
    EXPECT_EQ(message.out, "BILLING: Request deferred, store isn't available right now\n"
                           "BILLING: Request deferred, store isn't available right now\n");
    // The back end's "unavailable" comes first; then the store reports itself available, which
    // releases the first waiting request only.
    message.out.clear();
    IAP_PostStatus(0);
    EXPECT_EQ(DeliverAnswers().size(), 2u);
    EXPECT_EQ(message.out, "BILLING: Executing deferred request=1\n");
    EXPECT_EQ(IAP_StoreStatus(), 2);
    message.out.clear();
    PostAnswer(4, nullptr);
    DeliverAnswers();
    EXPECT_EQ(message.out, "BILLING: Executing deferred request=2\n");
    EXPECT_EQ(IAP_StoreStatus(), 2);
    message.out.clear();
    Call("iap_activate", {});  // no argument: nothing at all
    EXPECT_EQ(message.out, "");
    EXPECT_EQ(IAP_StoreStatus(), 2);
}

TEST_F(Store, AConsumedPurchaseIsInvalidatedAndItsEntryReused) {
    Call("iap_activate", {ProductList({{{"id", 0, "gem"}}})});
    DeliverAnswers();
    MakeAvailable();
    EXPECT_EQ(Call("iap_acquire", {"gem", "mine"}).real(), 0);
    EXPECT_EQ(Call("iap_is_purchased", {"gem"}).real(), 0);  // not answered yet

    PostAnswer(2, R"({"productId":"gem","orderId":"o1","purchaseToken":"t1","purchaseState":0,)"
                  R"("purchaseTime":1700,"purchaseIndex":0,"response":0})");
    std::vector<std::string> seen = DeliverAnswers();
    EXPECT_EQ(seen, std::vector<std::string>{"index=0 response=0 type=2"});
    EXPECT_EQ(Call("iap_is_purchased", {"gem"}).real(), 1);
    const int32_t details = DsMap_Create();
    EXPECT_EQ(Call("iap_purchase_details", {"o1", details}).real(), 1);
    EXPECT_EQ(Field(details, "token"), "t1");
    EXPECT_EQ(Field(details, "time"), "1700");

    Call("iap_consume", {"gem"});
    message.out.clear();
    PostAnswer(3, R"({"productId":"gem","token":"t1","consumed":"TRUE"})");
    seen = DeliverAnswers();
    EXPECT_EQ(seen, std::vector<std::string>{"consumed=1 product=\"gem\" type=3"});
    EXPECT_EQ(message.out, "BILLING(R): Product gem has been consumed\nBILLING(R): Invalidating purchase 0\n");
    EXPECT_EQ(Call("iap_is_purchased", {"gem"}).real(), 0);
    EXPECT_EQ(Call("iap_purchase_details", {0, details}).real(), 0);
    EXPECT_EQ(Call("iap_acquire", {"gem", ""}).real(), 0);  // the empty entry again
}

TEST_F(Store, ProductDataVerifiesAndAddsProducts) {
    Call("iap_activate", {ProductList({{{"id", 0, "gem"}}})});
    DeliverAnswers();
    MakeAvailable();
    PostAnswer(1, R"({"productId":"gem","title":"Gem","price":"0,99","price_currency_code":"EUR"})");
    PostAnswer(1, R"({"PRODUCTID":"new","type":"inapp"})");
    PostAnswer(1, R"({"title":"nameless"})");
    EXPECT_EQ(DeliverAnswers(), (std::vector<std::string>{"index=0 product=\"gem\" type=1",
                                                         "index=1 product=\"new\" type=1",
                                                         "index=-1 product=0 type=1"}));
    const int32_t map = DsMap_Create();
    Call("iap_product_details", {"gem", map});
    EXPECT_EQ(Field(map, "title"), "Gem");
    EXPECT_EQ(Field(map, "price"), "0,99");
    EXPECT_EQ(Field(map, "verified"), "1");
}

TEST_F(Store, UnknownProductsAndAnswersWithoutTypeChangeNothing) {
    message.out.clear();
    EXPECT_EQ(Call("iap_acquire", {"none", ""}).real(), -1);
    Call("iap_consume", {"none"});
    EXPECT_EQ(message.out, "BILLING(R): Error, product none does not exist\n"
                           "BILLING(R): Error, product -1 does not exist\n");
    auto* untyped = new CDS_Map();
    untyped->AddRealOrString("status", 0, nullptr);
    IAP_PostEvent(untyped);
    EXPECT_EQ(DeliverAnswers(), std::vector<std::string>{"status=0"});
    EXPECT_EQ(IAP_StoreStatus(), -2);
}

TEST_F(Store, DeprecatedRowsEndTheGame) {
    for (const char* name :
         {"iap_event_queue", "iap_product_status", "iap_is_downloaded", "iap_product_files", "iap_files_purchased"}) {
        SCOPED_TRACE(name);
        Error_ResetReportState();
        PendingRoom = ROOM_NONE;
        message.out.clear();
        Call(name);
        EXPECT_EQ(message.out, "ERROR!!! :: IAP routine has been deprecated\n");
        EXPECT_EQ(PendingRoom, ROOM_ABORT);
    }
    Error_ResetReportState();
    PendingRoom = ROOM_NONE;
}

}  // namespace
