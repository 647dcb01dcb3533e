// What rq62.exe carries besides its code: the version record the host's users see in
// the file's properties, the icon in both sizes and colour depths, and the manifest
// (themed controls, the invoking user's rights, no claim of screen-resolution awareness).
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Widens the path from the macro RQ62_EXE into the wide string the W-suffixed calls take, copying
// each char into one wchar_t.
const std::wstring kExe = [] {
    const std::string s = RQ62_EXE;
    return std::wstring(s.begin(), s.end());
}();

// Asks for the size first and then reads into a buffer of exactly that size. A zero size or a
// failed read leaves an empty vector, and the test stops on that before any query.
std::vector<BYTE> VersionBlock() {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(kExe.c_str(), &ignored);
    std::vector<BYTE> block(size);
    if (size == 0 || !GetFileVersionInfoW(kExe.c_str(), 0, size, block.data())) block.clear();
    return block;
}

// Looks the name up under the string table for language 0x0411 and code page 0x03A4, which is 932,
// the pair the Translation check expects. A failed lookup returns "<missing>", so the mismatch
// shows in the comparison's message instead of as a read through a null pointer.
std::wstring VersionString(std::vector<BYTE>& block, const std::wstring& name) {
    void* p = nullptr;
    UINT len = 0;
    const std::wstring key = L"\\StringFileInfo\\041103A4\\" + name;
    if (!VerQueryValueW(block.data(), key.c_str(), &p, &len) || !p) return L"<missing>";
    return std::wstring(static_cast<const wchar_t*>(p));
}

TEST(Rq62Resources, VersionRecordIsJapaneseVersion110) {
    std::vector<BYTE> block = VersionBlock();
    ASSERT_FALSE(block.empty());
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT len = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &len));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010001u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010001u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);
    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &len));
    // Translation is an array of WORD pairs, language then code page; at least 4 bytes must be
    // there before translation[0] and translation[1] may be read.
    ASSERT_GE(len, 4u);
    EXPECT_EQ(translation[0], 0x0411);  // Japanese
    EXPECT_EQ(translation[1], 932);
    const std::pair<const wchar_t*, const wchar_t*> strings[] = {
        {L"FileDescription", L"選択した線分と線分の交点に点／点マーカを作図します"},
        {L"FileVersion", L"1.1.0.0"},
        {L"ProductVersion", L"1.1.0.0"},
        {L"ProductName", L"rq62"},
        {L"InternalName", L"rq62"},
        {L"OriginalFilename", L"rq62"},
    };
    for (const auto& [name, value] : strings) EXPECT_EQ(VersionString(block, name), value) << std::string(name, name + wcslen(name));
}

#pragma pack(push, 2)
// One entry of an icon group's directory. With 2-byte packing it is 14 bytes (4 + 2 + 2 + 4 + 2),
// where natural alignment would pad it to 16 and break both the size check and the entry offsets.
struct GroupIconEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
struct GroupIconHeader {
    WORD reserved, type, count;
};
#pragma pack(pop)

// Loads the executable only as data and image resources, so its resources can be read without
// running it; the ASSERT in SetUp ends the test before a null Module is used.
class ExeResources : public ::testing::Test {
protected:
    void SetUp() override {
        Module = LoadLibraryExW(kExe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(Module, nullptr);
    }
    void TearDown() override {
        if (Module) FreeLibrary(Module);
    }
    // Returns a copy of the resource's bytes, or an empty string when the resource is missing or
    // cannot be locked; callers turn that empty result into a failed size check.
    std::string Bytes(LPCWSTR name, LPCWSTR type) const {
        HRSRC r = FindResourceW(Module, name, type);
        if (!r) return {};
        const auto* p = static_cast<const char*>(LockResource(LoadResource(Module, r)));
        return p ? std::string(p, SizeofResource(Module, r)) : std::string();
    }
    HMODULE Module = nullptr;
};

TEST_F(ExeResources, IconHas32And16PixelsIn256ColoursAndIn32BitColour) {
    const std::string group = Bytes(MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    ASSERT_GE(group.size(), sizeof(GroupIconHeader));
    GroupIconHeader header;
    memcpy(&header, group.data(), sizeof(header));
    // The group must hold exactly the header and its entries, e.g. four entries give 6 + 4 × 14 =
    // 62 bytes, so a short or padded group fails here before any entry is read.
    ASSERT_EQ(group.size(), sizeof(header) + header.count * sizeof(GroupIconEntry));
    // A set, so the final comparison checks which size and depth combinations exist, not how many
    // entries carry each one.
    std::set<std::tuple<int, int, int>> found;
    for (WORD i = 0; i < header.count; ++i) {
        GroupIconEntry e;
        memcpy(&e, group.data() + sizeof(header) + i * sizeof(e), sizeof(e));
        found.insert({e.width, e.height, e.bitCount});
        // Each image is there and Windows can make an icon of it.
        const std::string image = Bytes(MAKEINTRESOURCEW(e.id), MAKEINTRESOURCEW(3));  // RT_ICON
        ASSERT_EQ(image.size(), e.bytes);
        // TRUE asks for an icon rather than a cursor, and 0x00030000 is the format version the
        // call requires; the entry's own width and height are passed as the size wanted.
        HICON icon = CreateIconFromResourceEx(reinterpret_cast<PBYTE>(const_cast<char*>(image.data())),
                                              static_cast<DWORD>(image.size()), TRUE, 0x00030000, e.width, e.height, 0);
        EXPECT_NE(icon, nullptr) << "image " << e.id;
        if (icon) DestroyIcon(icon);
    }
    const std::set<std::tuple<int, int, int>> expected = {{32, 32, 8}, {16, 16, 8}, {32, 32, 32}, {16, 16, 32}};
    EXPECT_EQ(found, expected);
}

TEST_F(ExeResources, ManifestAsksForThemedControlsAndTheInvokersRights) {
    const std::string manifest = Bytes(MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
    ASSERT_FALSE(manifest.empty());
    EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos);
    EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
    EXPECT_EQ(manifest.find("dpiAware"), std::string::npos);
    EXPECT_EQ(manifest.find("dpiAwareness"), std::string::npos);
}

}  // namespace
