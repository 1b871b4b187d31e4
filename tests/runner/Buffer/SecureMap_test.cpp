// Secure maps (a machine stamp and Base64 JSON, in a file or a buffer), the machine identifier
// they are stamped with, and the Base64, MD5 and SHA-1 built-ins.
#include <gtest/gtest.h>

#include <string>

#include "Files/Buffer/Buffer_SecureMap.h"
#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/Function/Function_Buffer.h"
#include "Files/Function/Function_DataStructures.h"
#include "Files/Function/Function_Digest.h"
#include "Files/IO/IO_Json.h"
#include "Files/OS/OS_MachineId.h"
#include "Files/Function/Function_Platform.h"
#include "runner/IO/FileSandbox.h"

namespace {

using namespace file_test;

class SecureMaps : public FileSandbox {
protected:
    void SetUp() override {
        FileSandbox::SetUp();
        RegisterDataStructureFunctions();
        BufferFunctions_Register();
        Platform_RegisterServiceBuiltins();  // Base64 and the digests
    }
    // A map holding {"name": "ann", "score": 12}.
    static int32_t SampleMap() {
        const int32_t map = DsMap_FromJSON("{\"name\": \"ann\", \"score\": 12}", -1);
        EXPECT_GE(map, 0);
        return map;
    }
    static std::string Stamp() { return DsSecure_MachineStamp(Platform_MachineId().c_str()); }
};

TEST_F(SecureMaps, TheStampIsEightyHexDigitsFixedForOneIdentifier) {
    const std::string a = DsSecure_MachineStamp("4c4c4544-0042-3510-8052-b4c04f4e4d32");
    EXPECT_EQ(a.size(), 80u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(a, DsSecure_MachineStamp("4c4c4544-0042-3510-8052-b4c04f4e4d32"));
    EXPECT_NE(a, DsSecure_MachineStamp("4c4c4544-0042-3510-8052-b4c04f4e4d33"));
    // An empty identifier is stamped as the fallback text.
    EXPECT_EQ(DsSecure_MachineStamp(""), DsSecure_MachineStamp(MachineIdFallback));
}

TEST_F(SecureMaps, TheMachineIdComesFromTheFirstFileThatHoldsOne) {
    Put(top / "empty", "\n");
    Put(top / "systemd", "  0123abcd \nsecond line\n");
    Put(top / "dbus", "feedbeef");
    const std::string missing = (top / "missing").string(), empty = (top / "empty").string(),
                      systemd = (top / "systemd").string(), dbus = (top / "dbus").string();
    const char* both[] = {systemd.c_str(), dbus.c_str()};
    const char* fallThrough[] = {missing.c_str(), empty.c_str(), dbus.c_str()};
    const char* none[] = {missing.c_str(), empty.c_str()};
    EXPECT_EQ(Platform_MachineIdFrom(both, 2), "0123abcd");
    EXPECT_EQ(Platform_MachineIdFrom(fallThrough, 3), "feedbeef");
    EXPECT_EQ(Platform_MachineIdFrom(none, 2), MachineIdFallback);
    EXPECT_FALSE(Platform_MachineId().empty());
}

TEST_F(SecureMaps, AMapRoundTripsThroughAFileOnOneMachine) {
    const int32_t map = SampleMap();
    EXPECT_EQ(Real("ds_map_secure_save", {R(map), S("secure.dat")}), 0);
    const std::string bytes = Get(save / "secure.dat");
    ASSERT_GT(bytes.size(), 80u);
    EXPECT_EQ(bytes.substr(0, 80), Stamp());
    const int32_t first = static_cast<int32_t>(Real("ds_map_secure_load", {S("secure.dat")}));
    const int32_t second = static_cast<int32_t>(Real("ds_map_secure_load", {S("secure.dat")}));
    EXPECT_GE(first, 0);
    EXPECT_NE(first, second);  // each load makes a new map
    EXPECT_EQ(Json_EncodeMap(first), Json_EncodeMap(map));
    EXPECT_EQ(Json_EncodeMap(second), Json_EncodeMap(map));
}

TEST_F(SecureMaps, DataFromElsewhereLoadsAsMinusOne) {
    const std::string good = DsSecure_Encode(Stamp(), "{\"a\": 1}");
    std::string touchedStamp = good;
    touchedStamp[5] = touchedStamp[5] == 'a' ? 'b' : 'a';
    std::string touchedText = good;
    touchedText[82] = '!';  // the Base64 now ends before the JSON closes
    const struct {
        const char* name;
        std::string bytes;
        bool loads;
    } cases[] = {
        {"as saved", good, true},
        {"a changed stamp character", touchedStamp, false},
        {"another machine", DsSecure_Encode(DsSecure_MachineStamp("another-machine"), "{\"a\": 1}"), false},
        {"ten bytes", "0123456789", false},
        {"only the stamp", Stamp(), false},
        {"damaged Base64", touchedText, false},
        {"JSON that is not an object", DsSecure_Encode(Stamp(), "[1, 2]"), false},
        {"damaged JSON", DsSecure_Encode(Stamp(), "{\"a\": 1, \"b\": }"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Put(save / "in.dat", c.bytes);
        const double result = Real("ds_map_secure_load", {S("in.dat")});
        if (c.loads) {
            EXPECT_GE(result, 0);
        } else {
            EXPECT_EQ(result, -1);
        }
    }
    EXPECT_EQ(Real("ds_map_secure_load", {S("never_written.dat")}), -1);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(SecureMaps, AnInvalidMapSavesTheEmptyObject) {
    EXPECT_EQ(Real("ds_map_secure_save", {R(999), S("empty.dat")}), 0);
    EXPECT_EQ(Get(save / "empty.dat"), Stamp() + "eyB9AA==");
    EXPECT_TRUE(Reports().empty());
}

TEST_F(SecureMaps, ABufferHoldsTheSameFormFromItsPosition) {
    const int32_t map = SampleMap();
    const int32_t b = static_cast<int32_t>(Real("buffer_create", {R(16), R(buffer_grow), R(1)}));
    EXPECT_EQ(Real("ds_map_secure_save_buffer", {R(map), R(b)}), 0);
    IBuffer* buffer = Buffer_Get(b);
    const std::string form = DsSecure_Encode(Stamp(), Json_EncodeMap(map).c_str());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer->data), static_cast<size_t>(buffer->position)), form);
    // The buffer ends where the form ends: load from the position without seeking back gives -1.
    Call("buffer_resize", {R(b), R(static_cast<double>(form.size()))});
    Call("buffer_seek", {R(b), R(0), R(static_cast<double>(form.size()))});
    EXPECT_EQ(Real("ds_map_secure_load_buffer", {R(b)}), -1);
    Call("buffer_seek", {R(b), R(0), R(0)});
    const int32_t loaded = static_cast<int32_t>(Real("ds_map_secure_load_buffer", {R(b)}));
    EXPECT_EQ(Json_EncodeMap(loaded), Json_EncodeMap(map));
    EXPECT_EQ(buffer->position, static_cast<int32_t>(form.size()));
    // Bad indices: the load is silent, the save reports through Buffer_WriteValue.
    EXPECT_EQ(Real("ds_map_secure_load_buffer", {R(77)}), -1);
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(Real("ds_map_secure_save_buffer", {R(map), R(77)}), -1);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"Illegal Buffer Index"}));
    // A fixed buffer without room refuses it.
    const int32_t small = static_cast<int32_t>(Real("buffer_create", {R(8), R(buffer_fixed), R(1)}));
    EXPECT_EQ(Real("ds_map_secure_save_buffer", {R(map), R(small)}), -2);
}

TEST_F(SecureMaps, DigestsAndBase64OfTexts) {
    const struct {
        const char* name;
        const char* argument;
        const char* result;
    } cases[] = {
        {"md5_string_utf8", "", "d41d8cd98f00b204e9800998ecf8427e"},
        {"md5_string_utf8", "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"md5_string_unicode", "abc", "ce1473cf80c6b3fda8e3dfc006adc315"},
        {"md5_string_unicode", "", "d41d8cd98f00b204e9800998ecf8427e"},
        {"sha1_string_utf8", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"sha1_string_utf8", "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"base64_encode", "abc", "YWJj"},
        {"base64_encode", "ab", "YWI="},
        {"base64_decode", "YWJj", "abc"},
        {"base64_decode", "QQ=xyz", "A"},     // stops at "=": two characters give one byte
        {"base64_decode", "YQBi", "a"},       // cut at the decoded zero byte
        {"base64_decode", "YW*Jj", "a"},      // stops at a character outside the alphabet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << "(\"" << c.argument << "\")");
        EXPECT_EQ(Text(c.name, {S(c.argument)}), c.result);
    }
    // The unicode forms hash two bytes per character: "é" is E9 00.
    const std::string unicode = Text("sha1_string_unicode", {S("\xC3\xA9")});
    const int32_t b = static_cast<int32_t>(Real("buffer_create", {R(2), R(buffer_fixed), R(1)}));
    Call("buffer_poke", {R(b), R(0), R(buffer_u16), R(0xE9)});
    EXPECT_EQ(unicode, Text("buffer_sha1", {R(b), R(0), R(2)}));
}

TEST_F(SecureMaps, FileDigestsPreferTheSaveAreaCopy) {
    Put(bundle / "data.txt", "abc");
    EXPECT_EQ(Text("md5_file", {S("data.txt")}), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Text("sha1_file", {S("data.txt")}), "a9993e364706816aba3e25717850c26c9cd0d89d");
    Put(save / "data.txt", "");
    EXPECT_EQ(Text("md5_file", {S("data.txt")}), "d41d8cd98f00b204e9800998ecf8427e");
    // Larger than one read of 2048 bytes.
    const std::string big(5000, 'x');
    Put(save / "big.txt", big);
    const int32_t b = static_cast<int32_t>(Real("buffer_create", {R(5000), R(buffer_fixed), R(1)}));
    Call("buffer_fill", {R(b), R(0), R(buffer_u8), R('x'), R(5000)});
    EXPECT_EQ(Text("md5_file", {S("big.txt")}), Text("buffer_md5", {R(b), R(0), R(5000)}));
    EXPECT_EQ(Text("md5_file", {S("nowhere.txt")}), "");
    EXPECT_EQ(Text("sha1_file", {S("nowhere.txt")}), "");
}

}  // namespace
