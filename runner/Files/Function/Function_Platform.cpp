// The platform-service family every game registers: achievements and cloud saves, addresses,
// operating-system and device information, the pause notification, and the many services this
// platform does not have (advertising, social networks, phone tiles, consoles), which answer the
// fixed results games expect.
#include "Files/Function/Function_Platform.h"

#include <strings.h>

#include <cmath>
#include <cstring>
#include <string>

#include "Files/Async/Async_Request.h"
#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/Code/Code_Value.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_ArrayArgs.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Function/Function_Digest.h"
#include "Files/Function/Function_Frame.h"
#include "Files/GameData/GameData_File.h"
#include "Files/IAP/IAP.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics_API/Device_Display.h"
#include "Files/IO/IO_Display.h"
#include "Files/IO/IO_Input.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/IO/IO_MouseView.h"
#include "Files/OS/OS.h"
#include "Files/Option/Option_Run.h"
#include "Files/Run/Run_Main.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Runner/Runner_CommandLine.h"
#include "Files/Runner/Runner_Load.h"
#include "Files/Runner/Runner_Main.h"
#include "Files/ScriptObject/ScriptObject_Library.h"
#include "Files/VirtualKey/VirtualKey.h"
#include "Platform/MemoryManager.h"

namespace {

const char* RowName() {
    return CurrentBuiltin ? CurrentBuiltin->name : "";
}

bool IsText(const ScriptValue& v) {
    return v.Is(ValueKind::String);
}

bool IsNumber(const ScriptValue& v) {
    return v.Is(ValueKind::Real) || v.Is(ValueKind::Int32) || v.Is(ValueKind::Int64) || v.Is(ValueKind::Bool);
}

// ---- Achievements and cloud saves ----

BUILTIN(F_Nothing) {}
BUILTIN(F_Zero) {
    Result_SetReal(result, 0);
}
BUILTIN(F_MinusOne) {
    Result_SetReal(result, -1);
}
BUILTIN(F_One) {
    Result_SetReal(result, 1);
}
BUILTIN(F_EmptyText) {
    Result_SetString(result, "");
}

BUILTIN(F_AchievementAvailable) {
    Result_SetReal(result, Achievements_Enabled() ? 1 : 0);
}

// Post, increment and score: (name, value); with no back end nothing is sent.
BUILTIN(F_AchievementPost) {
    Result_SetReal(result, 0);
    if (argc != 2) return Builtin_ReportError("Illegal argument count");
    if (!IsText(args[0]) || !IsNumber(args[1])) return Builtin_ReportError("Illegal argument type");
}

BUILTIN(F_AchievementEvent) {
    MessageConsole->Output("Calling F_Quexo_AchievementEvent\n");
    Result_SetReal(result, 0);
}

BUILTIN(F_CloudFileSave) {
    Result_SetReal(result, 0);
    if (argc != 2) return Builtin_ReportError("Illegal argument count");
    if (!IsText(args[0]) && !IsText(args[1])) return Builtin_ReportError("Illegal argument type");
    const char* name = IsText(args[0]) ? ScriptValue_GetText(&args[0]) : "";
    int64_t size = 0;
    void* bytes = LoadSave_SaveFileExists(name) ? LoadSave_ReadSaveFile(name, &size)
                  : LoadSave_BundleFileExists(name) ? LoadSave_ReadBundleFile(name, &size)
                                                    : nullptr;
    if (!bytes) {
        TraceConsole->Output("ERROR!!! :: Failed to open file: %s\n", name);
        return;
    }
    // No cloud back end: the file was read and is handed to nobody.
    MM_FREE(bytes);
    Result_SetReal(result, Async_PeekRequestId());
}

BUILTIN(F_CloudStringSave) {
    Result_SetReal(result, 0);
    if (argc != 2) return Builtin_ReportError("Illegal argument count");
    if (!IsText(args[0]) && !IsText(args[1])) return Builtin_ReportError("Illegal argument type");
    Result_SetReal(result, Async_PeekRequestId());
}

BUILTIN(F_CloudSynchronise) {
    Result_SetReal(result, Async_PeekRequestId());
}

// ---- Addresses ----

// url_open and its _ext and _full forms (their extra arguments are ignored).
BUILTIN(F_UrlOpen) {
    Result_SetReal(result, 0);
    const bool plain = strcmp(RowName(), "url_open") == 0 || strcmp(RowName(), "Quexo_OpenURL") == 0;
    if (plain && argc != 1) return Builtin_ReportError("Illegal argument count");
    if (argc < 1 || !IsText(args[0])) return Builtin_ReportError("Illegal argument type");
    const char* url = ScriptValue_GetText(&args[0]);
    const char* colon = strchr(url, ':');
    if (!colon || colon == url + 1) {
        // A file of the save area or the bundle.
        std::string path;
        if (LoadSave_SaveFileExists(url))
            LoadSave_ResolveWrite(url, &path);
        else if (LoadSave_BundleFileExists(url))
            LoadSave_ResolveRead(url, &path);
        else
            return Builtin_ReportError(
                "Protocol missing from URL. Should start with http, https, mailto etc or reference a saved or "
                "included file.");
        if (!path.empty()) return Result_SetReal(result, OS_OpenUrl(("file:/" + path).c_str()));
    }
    if (strncasecmp(url, "file:/", 6) == 0) return Builtin_ReportError("file URI protocol not support.");
    Result_SetReal(result, OS_OpenUrl(url));
}

BUILTIN(F_UrlGetDomain) {
    Result_SetString(result, "localhost");
}

// ---- Operating-system and device information ----

BUILTIN(F_GetTimer) {
    Result_SetReal(result, static_cast<double>(Timing_Now()));
}

BUILTIN(F_OsGetConfig) {
    Result_SetString(result, GameData_Header.configName ? GameData_Header.configName : "");
}

// {"video_adapter_<i>_name", ..._device_name, ..._driver_version_high, ..._driver_version_low,
//  ..._device_identifier} for each adapter the graphics layer listed.
BUILTIN(F_OsGetInfo) {
    const int32_t map = DsMap_CreateFromPairs(nullptr, 0);
    CDS_Map* info = DsMap_Get(map);
    for (size_t i = 0; info && i < g_D3D.adapters.size(); ++i) {
        const AdapterRecord& adapter = g_D3D.adapters[i];
        char key[64];
        snprintf(key, sizeof key, "video_adapter_%zu_name", i);
        info->AddRealOrString(key, 0, adapter.description);
        snprintf(key, sizeof key, "video_adapter_%zu_device_name", i);
        info->AddRealOrString(key, 0, adapter.deviceName);
        // GL reports neither a driver version nor a device identifier.
        snprintf(key, sizeof key, "video_adapter_%zu_driver_version_high", i);
        info->AddRealOrString(key, 0, nullptr);
        snprintf(key, sizeof key, "video_adapter_%zu_driver_version_low", i);
        info->AddRealOrString(key, 0, nullptr);
        snprintf(key, sizeof key, "video_adapter_%zu_device_identifier", i);
        info->AddRealOrString(key, 0, "{00000000-0000-0000-0000-000000000000}");
    }
    Result_SetReal(result, map);
}

BUILTIN(F_OsGetLanguage) {
    Result_SetString(result, OS_GetLanguage().c_str());
}

BUILTIN(F_OsGetRegion) {
    Result_SetString(result, OS_GetRegion().c_str());
}

BUILTIN(F_DisplayGetDpi) {
    Result_SetReal(result, 96);
}

BUILTIN(F_OsIsNetworkConnected) {
    Result_SetReal(result, OS_IsNetworkConnected() ? 1 : 0);
}

BUILTIN(F_WindowHasFocus) {
    Result_SetReal(result, Window_HasFocus() ? 1 : 0);
}

BUILTIN(F_OsIsPaused) {
    Result_SetReal(result, Platform_OSPaused() ? 1 : 0);
}

BUILTIN(F_ReleaseMode) {
    SetReleaseMode(QZGR(args, 0) >= 0.5);
}

BUILTIN(F_PlayerLaunchArgs) {
    Result_SetString(result, RunConfig.launchArguments.c_str());
}

BUILTIN(F_PlayerRestarted) {
    Result_SetReal(result, FirstRun ? 0 : 1);
}

// Relaunches with another game after this step: -game "<path>" and -exit "<this game>".
BUILTIN(F_PlayerRun) {
    const char* game = QZGS(args, 0);
    const char* folder = QZGS(args, 1);
    std::string gamePath, folderPath;
    if (LoadSave_SaveFileExists(game) || !LoadSave_BundleFileExists(game))
        LoadSave_ResolveWrite(game, &gamePath);
    else
        LoadSave_ResolveRead(game, &gamePath);
    LoadSave_ResolveWrite(folder, &folderPath);
    Run_RequestChainedGame(gamePath.c_str(), GameFileName, folderPath.c_str());
}

// ---- Services this platform does not have ----

BUILTIN(F_PlatformNotSupported) {
    Result_SetReal(result, -1);
}

// The advertising slot argument `i` must be 0 to 4.
bool AdSlotValid(ScriptValue* args, int argc, int i) {
    if (i >= argc) return true;
    const int32_t slot = QZGI32(args, i);
    if (slot >= 0 && slot <= 4) return true;
    Builtin_ReportError("Illegal advertising slot number");
    return false;
}

BUILTIN(F_AdsMove) {
    AdSlotValid(args, argc, 2);
}

BUILTIN(F_AdsDisable) {
    AdSlotValid(args, argc, 0);
}

BUILTIN(F_AdsDisplaySize) {
    if (AdSlotValid(args, argc, 0)) Result_SetReal(result, 0);
}

BUILTIN(F_FacebookStatus) {
    Result_SetString(result, "IDLE");
}

BUILTIN(F_AnalyticsEventExt) {
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!IsText(args[i]) || !IsNumber(args[i + 1])) {
            Error_ShowMessage("malformed analytics parameter must be string, number pair", false);
            return;
        }
    }
}

constexpr const char* kPhoneTiles = "Windows Phone functionality not supported on this platform\n";

BUILTIN(F_PhoneTileNothing) {
    TraceConsole->Output("%s", kPhoneTiles);
}

BUILTIN(F_PhoneTileZero) {
    TraceConsole->Output("%s", kPhoneTiles);
    Result_SetReal(result, 0);
}

// The tile rows that take one text: its name says which.
BUILTIN(F_PhoneTileText) {
    Result_SetReal(result, 0);
    if (argc == 1 && IsText(args[0])) {
        TraceConsole->Output("%s", kPhoneTiles);
        return;
    }
    const char* name = RowName();
    const char* parameter = strstr(name, "title") ? "title" : strstr(name, "content") ? "content" : "filename";
    TraceConsole->Output("incorrect arguments to %s( %s )\n", name, parameter);
}

BUILTIN(F_PhoneTileCycleImages) {
    Result_SetReal(result, 0);
    if (argc >= 1 && argc <= 9 && IsText(args[0])) {
        TraceConsole->Output("%s", kPhoneTiles);
        return;
    }
    TraceConsole->Output("incorrect arguments to winphone_tile_cycle_images( filename1, filename2, ... up to filename9 )\n");
    Builtin_ReportError("Illegal argument count");
}

BUILTIN(F_Win8NotSupported) {
    TraceConsole->Output("Windows8 functionality not supported\n");
    Result_SetReal(result, 0);
}

BUILTIN(F_PushLocalNotification) {
    TraceConsole->Output("Push notification functionality not supported on this platform\n");
    Result_SetReal(result, 0);
}

// ---- Mouse devices, virtual keys and the GUI layer ----

// Button b of a device: 1..3 that button, -1 any of them, 0 none of them.
template <int (*Test)(int, int)>
BUILTIN(F_DeviceMouseButton) {
    if (argc < 2) return;
    const int device = QZGI32(args, 0), button = QZGI32(args, 1);
    bool any = false;
    for (int b = 1; b <= IO_MOUSE_BUTTONS; ++b)
        any = any || Test(b, device) != 0;
    double answer = 0;
    if (button == -1)
        answer = any ? 1 : 0;
    else if (button == 0)
        answer = any ? 0 : 1;
    else
        answer = Test(button, device) ? 1 : 0;
    Result_SetReal(result, answer);
}

template <int (*Read)(int)>
BUILTIN(F_DeviceMouseRead) {
    if (argc >= 1) Result_SetReal(result, Read(QZGI32(args, 0)));
}

// A device's raw window position in GUI coordinates; undefined outside devices 0..9.
template <bool Vertical>
BUILTIN(F_DeviceMouseToGui) {
    if (argc < 1) return;
    const int device = QZGI32(args, 0);
    if (device < 0 || device >= IO_MOUSE_DEVICES) return;
    int left = 0, top = 0, right = 0, bottom = 0;
    Display_GetLetterbox(&left, &top, &right, &bottom);
    const int32_t gui = Vertical ? g_Frame.guiHeight : g_Frame.guiWidth;
    const float window = static_cast<float>(Vertical ? Window_GetClientHeight() : Window_GetClientWidth());
    const float edge = static_cast<float>(Vertical ? top : left);
    const float scale = gui < 0 ? window / window : static_cast<float>(gui) / (window - 2.0f * edge);
    const float raw = static_cast<float>(Vertical ? IO_GetRawMouseY(device) : IO_GetRawMouseX(device));
    Result_SetReal(result, std::floor(raw * scale - edge * scale));
}

BUILTIN(F_VirtualKeyAdd) {
    if (argc < 5) return;
    const int32_t handle =
        VirtualKey_Add(QZGI32(args, 0), QZGI32(args, 1), QZGI32(args, 2), QZGI32(args, 3), QZGI32(args, 4));
    if (handle > 0) Result_SetReal(result, handle);
}

template <bool (*Change)(int32_t)>
BUILTIN(F_VirtualKeyChange) {
    if (!Change(argc >= 1 ? QZGI32(args, 0) : 0)) Builtin_ReportError("Illegal virtual key handle");
}

BUILTIN(F_DisplaySetGuiSize) {
    g_Frame.guiWidth = argc >= 1 ? QZGI32(args, 0) : -1;
    g_Frame.guiHeight = argc >= 2 ? QZGI32(args, 1) : -1;
    g_Frame.guiOffsetX = g_Frame.guiOffsetY = 2147483648.0f;
    g_Frame.guiMaximised = false;
    g_Frame.guiScaleX = g_Frame.guiScaleY = 1.0f;
    if (g_Frame.guiDrawing) GR_SetGUITransform();
    Result_SetReal(result, 0);
}

BUILTIN(F_DisplaySetGuiMaximise) {
    g_Frame.guiOffsetX = g_Frame.guiOffsetY = 2147483648.0f;
    g_Frame.guiMaximised = true;
    g_Frame.guiScaleX = g_Frame.guiScaleY = 1.0f;
    g_Frame.guiWidth = g_Frame.guiHeight = -1;
    float* settings[] = {&g_Frame.guiScaleX, &g_Frame.guiScaleY, &g_Frame.guiOffsetX, &g_Frame.guiOffsetY};
    for (int i = 0; i < argc && i < 4; ++i)
        *settings[i] = static_cast<float>(QZGR(args, i));
    if (g_Frame.guiDrawing) GR_SetGUITransform();
}

BUILTIN(F_DisplayGetGuiWidth) {
    Result_SetReal(result, g_Frame.guiWidth >= 0 ? g_Frame.guiWidth : Window_GetClientWidth());
}

BUILTIN(F_DisplayGetGuiHeight) {
    Result_SetReal(result, g_Frame.guiHeight >= 0 ? g_Frame.guiHeight : Window_GetClientHeight());
}

BUILTIN(F_ApplicationSurfaceDrawEnable) {
    if (argc >= 1) g_Frame.automaticDraw = QZGR(args, 0) > 0.5;
}

BUILTIN(F_ApplicationSurfaceEnable) {
    if (argc < 1) return;
    if (g_Frame.appSurfaceEnabled) {
        g_Frame.appSurfaceDefaultWidth = g_Frame.appSurfaceWidth;
        g_Frame.appSurfaceDefaultHeight = g_Frame.appSurfaceHeight;
    }
    g_Frame.appSurfaceEnabled = QZGR(args, 0) > 0.5;
}

BUILTIN(F_ApplicationSurfaceIsEnabled) {
    Result_SetReal(result, g_Frame.appSurfaceEnabled ? 1 : 0);
}

BUILTIN(F_ApplicationGetPosition) {
    int box[4] = {};
    Display_GetLetterbox(&box[0], &box[1], &box[2], &box[3]);
    Result_SetRealArray(result, box, 4);
}

const BuiltinRow kServiceRows[] = {
    // virtual keys
    {"Quexo_AddVirtualKey", F_VirtualKeyAdd, 5, 0},
    {"Quexo_DeleteVirtualKey", F_VirtualKeyChange<VirtualKey_Delete>, 1, 0},
    {"Quexo_ShowVirtualKey", F_VirtualKeyChange<VirtualKey_Show>, 1, 0},
    {"Quexo_HideVirtualKey", F_VirtualKeyChange<VirtualKey_Hide>, 1, 0},
    {"virtual_key_add", F_VirtualKeyAdd, 5, 0},
    {"virtual_key_delete", F_VirtualKeyChange<VirtualKey_Delete>, 1, 0},
    {"virtual_key_show", F_VirtualKeyChange<VirtualKey_Show>, 1, 0},
    {"virtual_key_hide", F_VirtualKeyChange<VirtualKey_Hide>, 1, 0},
    // achievements
    {"Quexo_LoginAchievements", F_Nothing, 0, 0},
    {"Quexo_LogoutAchievements", F_Nothing, 0, 0},
    {"Quexo_PostAchievement", F_AchievementPost, 2, 0},
    {"Quexo_PostScore", F_AchievementPost, 2, 0},
    {"Quexo_AchievementsAvailable", F_AchievementAvailable, 0, 0},
    {"achievement_available", F_AchievementAvailable, 0, 0},
    {"achievement_post_score", F_AchievementPost, 2, 0},
    {"achievement_post", F_AchievementPost, 2, 0},
    {"achievement_increment", F_AchievementPost, 2, 0},
    {"achievement_event", F_AchievementEvent, 1, 0},
    {"achievement_login", F_Nothing, 0, 0},
    {"achievement_logout", F_Nothing, 0, 0},
    {"achievement_reset", F_Nothing, 0, 0},
    {"achievement_show_achievements", F_Nothing, 0, 0},
    {"achievement_show", F_Nothing, 2, 0},
    {"achievement_show_leaderboards", F_Nothing, 0, 0},
    {"achievement_load_friends", F_Nothing, 0, 0},
    {"achievement_load_leaderboard", F_Zero, 4, 0},
    {"achievement_get_pic", F_Nothing, 1, 0},
    {"achievement_get_info", F_Zero, 1, 0},
    {"achievement_load_progress", F_Zero, 0, 0},
    {"achievement_send_challenge", F_Zero, 5, 0},
    {"achievement_get_challenges", F_Nothing, 0, 0},
    {"achievement_show_challenge_notifications", F_Nothing, 3, 0},
    // cloud saves
    {"cloud_file_save", F_CloudFileSave, 2, 0},
    {"cloud_string_save", F_CloudStringSave, 2, 0},
    {"cloud_synchronise", F_CloudSynchronise, 0, 1},
    // addresses
    {"Quexo_OpenURL", F_UrlOpen, 1, 0},
    {"Quexo_OpenURL_ext", F_UrlOpen, 2, 0},
    {"Quexo_OpenURL_full", F_UrlOpen, 3, 0},
    {"url_open", F_UrlOpen, 1, 0},
    {"url_open_ext", F_UrlOpen, 2, 0},
    {"url_open_full", F_UrlOpen, 3, 0},
    {"url_get_domain", F_UrlGetDomain, 1, 0},
    // advertising
    {"Quexo_EnableAds", F_Nothing, 5, 0},
    {"Quexo_DisableAds", F_AdsDisable, 0, 0},
    {"Quexo_LeaveRating", F_Nothing, 4, 0},
    {"ads_enable", F_Nothing, 3, 0},
    {"ads_disable", F_AdsDisable, 1, 0},
    {"ads_event", F_Nothing, 1, 0},
    {"ads_event_preload", F_Nothing, 1, 0},
    {"ads_get_display_width", F_AdsDisplaySize, 1, 0},
    {"ads_get_display_height", F_AdsDisplaySize, 1, 0},
    {"ads_move", F_AdsMove, 3, 0},
    {"ads_interstitial_available", F_Zero, 0, 0},
    {"ads_interstitial_display", F_Zero, 0, 0},
    {"ads_engagement_available", F_Zero, 1, 0},
    {"ads_engagement_launch", F_Nothing, 1, 0},
    {"ads_engagement_active", F_Zero, 1, 0},
    {"ads_setup", F_Nothing, 2, 0},
    {"ads_set_reward_callback", F_Nothing, 1, 0},
    // clickables
    {"clickable_add", F_Nothing, 6, 0},
    {"clickable_add_ext", F_Nothing, 8, 0},
    {"clickable_change", F_Nothing, 4, 0},
    {"clickable_change_ext", F_Nothing, 5, 0},
    {"clickable_delete", F_Nothing, 1, 0},
    {"clickable_exists", F_Nothing, 1, 0},
    {"clickable_set_style", F_Nothing, 2, 0},
    {"shop_leave_rating", F_Nothing, 4, 0},
    // operating system and device
    {"Quexo_GetTimer", F_GetTimer, 0, 0},
    {"Quexo_GetPlatform", F_Zero, 0, 0},
    {"Quexo_GetDevice", F_MinusOne, 0, 0},
    {"Quexo_GetCPUDetails", F_Zero, 0, 0},
    {"Quexo_GetConfig", F_OsGetConfig, 0, 0},
    {"get_timer", F_GetTimer, 0, 0},
    {"os_get_config", F_OsGetConfig, 0, 0},
    {"os_get_info", F_OsGetInfo, 0, 0},
    {"os_get_language", F_OsGetLanguage, 0, 0},
    {"os_get_region", F_OsGetRegion, 0, 0},
    {"code_is_compiled", F_One, 0, 0},
    {"display_get_dpi_x", F_DisplayGetDpi, 0, 0},
    {"display_get_dpi_y", F_DisplayGetDpi, 0, 0},
    // the GUI layer's size
    {"display_set_gui_size", F_DisplaySetGuiSize, 2, 0},
    {"display_get_gui_width", F_DisplayGetGuiWidth, 0, 0},
    {"display_get_gui_height", F_DisplayGetGuiHeight, 0, 0},
    {"display_set_gui_maximise", F_DisplaySetGuiMaximise, 2, 0},
    // social dashboards
    {"Quexo_OF_StartDashboard", F_Nothing, 0, 0},
    {"Quexo_OF_AddAchievement", F_Nothing, 2, 0},
    {"Quexo_OF_AddLeaderboard", F_Nothing, 3, 0},
    {"Quexo_OF_SendChallenge", F_Nothing, 3, 0},
    {"Quexo_OF_SendInvite", F_Nothing, 1, 0},
    {"Quexo_OF_SendSocial", F_Nothing, 3, 0},
    {"Quexo_OF_SetURL", F_Nothing, 1, 0},
    {"Quexo_OF_AcceptChallenge", F_EmptyText, 0, 0},
    {"Quexo_OF_IsOnline", F_Zero, 0, 0},
    {"Quexo_OF_SendChallengeResult", F_Nothing, 2, 0},
    {"openfeint_start", F_Nothing, 0, 0},
    {"achievement_map_achievement", F_Nothing, 2, 0},
    {"achievement_map_leaderboard", F_Nothing, 3, 0},
    {"openfeint_send_challenge", F_Nothing, 3, 0},
    {"openfeint_send_invite", F_Nothing, 1, 0},
    {"openfeint_send_social", F_Nothing, 3, 0},
    {"openfeint_set_url", F_Nothing, 1, 0},
    {"openfeint_accept_challenge", F_EmptyText, 0, 0},
    {"achievement_login_status", F_Zero, 0, 0},
    {"openfeint_send_result", F_Nothing, 2, 0},
    // mouse devices
    {"Quexo_MouseCheckButton", F_DeviceMouseButton<IO_MouseButtonDown>, 2, 0},
    {"Quexo_MouseCheckButtonPressed", F_DeviceMouseButton<IO_MouseButtonPressed>, 2, 0},
    {"Quexo_MouseCheckButtonReleased", F_DeviceMouseButton<IO_MouseButtonReleased>, 2, 0},
    {"Quexo_MouseX", F_DeviceMouseRead<IO_GetMouseX>, 1, 0},
    {"Quexo_MouseY", F_DeviceMouseRead<IO_GetMouseY>, 1, 0},
    {"Quexo_MouseXRaw", F_DeviceMouseRead<IO_GetRawMouseX>, 1, 0},
    {"Quexo_MouseYRaw", F_DeviceMouseRead<IO_GetRawMouseY>, 1, 0},
    {"Quexo_GetTiltX", F_Zero, 0, 0},
    {"Quexo_GetTiltY", F_Zero, 0, 0},
    {"Quexo_GetTiltZ", F_Zero, 0, 0},
    {"Quexo_IsKeypadOpen", F_Zero, 0, 0},
    {"device_mouse_check_button", F_DeviceMouseButton<IO_MouseButtonDown>, 2, 0},
    {"device_mouse_check_button_pressed", F_DeviceMouseButton<IO_MouseButtonPressed>, 2, 0},
    {"device_mouse_check_button_released", F_DeviceMouseButton<IO_MouseButtonReleased>, 2, 0},
    {"device_mouse_x", F_DeviceMouseRead<IO_GetMouseX>, 1, 0},
    {"device_mouse_y", F_DeviceMouseRead<IO_GetMouseY>, 1, 0},
    {"device_mouse_raw_x", F_DeviceMouseRead<IO_GetRawMouseX>, 1, 0},
    {"device_mouse_raw_y", F_DeviceMouseRead<IO_GetRawMouseY>, 1, 0},
    {"device_mouse_x_to_gui", F_DeviceMouseToGui<false>, 1, 0},
    {"device_mouse_y_to_gui", F_DeviceMouseToGui<true>, 1, 0},
    {"device_get_tilt_x", F_Zero, 0, 0},
    {"device_get_tilt_y", F_Zero, 0, 0},
    {"device_get_tilt_z", F_Zero, 0, 0},
    {"device_is_keypad_open", F_Zero, 0, 0},
    // social network
    {"facebook_init", F_Zero, 0, 0},
    {"facebook_login", F_Zero, 2, 0},
    {"facebook_status", F_FacebookStatus, 0, 0},
    {"facebook_graph_request", F_Zero, 4, 0},
    {"facebook_dialog", F_Zero, 3, 0},
    {"facebook_logout", F_Zero, 0, 0},
    {"facebook_user_id", F_EmptyText, 0, 0},
    {"facebook_accesstoken", F_EmptyText, 0, 0},
    {"facebook_launch_offerwall", F_Zero, 1, 0},
    {"facebook_post_message", F_Zero, 7, 0},
    {"facebook_send_invite", F_Zero, 5, 0},
    {"facebook_check_permission", F_Zero, 1, 0},
    {"facebook_request_read_permissions", F_Zero, 1, 0},
    {"facebook_request_publish_permissions", F_Zero, 1, 0},
    // pause and focus
    {"Quexo_OSPauseEvent", F_OsIsPaused, 0, 0},
    {"os_is_paused", F_OsIsPaused, 0, 0},
    {"window_has_focus", F_WindowHasFocus, 0, 0},
    // Base64 and digests
    {"base64_encode", F_Base64Encode, 1, 0},
    {"base64_decode", F_Base64Decode, 1, 0},
    {"md5_string_unicode", F_Md5StringUnicode, 1, 0},
    {"md5_string_utf8", F_Md5StringUtf8, 1, 0},
    {"md5_file", F_Md5File, 1, 0},
    {"sha1_string_unicode", F_Sha1StringUnicode, 1, 0},
    {"sha1_string_utf8", F_Sha1StringUtf8, 1, 0},
    {"sha1_file", F_Sha1File, 1, 0},
    {"os_is_network_connected", F_OsIsNetworkConnected, 0, 0},
    {"os_powersave_enable", F_Nothing, 1, 0},
    {"os_lock_orientation", F_Zero, 1, 0},
    {"analytics_event", F_Nothing, 1, 0},
    {"analytics_event_ext", F_AnalyticsEventExt, -1, 0},
    // phone tiles
    {"winphone_tile_title", F_PhoneTileText, 1, 0},
    {"winphone_tile_count", F_PhoneTileNothing, 1, 0},
    {"winphone_tile_back_title", F_PhoneTileText, 1, 0},
    {"winphone_tile_back_content", F_PhoneTileText, 1, 0},
    {"winphone_tile_back_content_wide", F_PhoneTileText, 1, 0},
    {"winphone_tile_front_image", F_PhoneTileText, 1, 0},
    {"winphone_tile_front_image_small", F_PhoneTileText, 1, 0},
    {"winphone_tile_front_image_wide", F_PhoneTileText, 1, 0},
    {"winphone_tile_back_image", F_PhoneTileText, 1, 0},
    {"winphone_tile_back_image_wide", F_PhoneTileText, 1, 0},
    {"winphone_tile_background_color", F_PhoneTileNothing, 1, 0},
    {"winphone_tile_background_colour", F_PhoneTileNothing, 1, 0},
    {"winphone_tile_icon_image", F_PhoneTileText, 1, 0},
    {"winphone_tile_small_icon_image", F_PhoneTileText, 1, 0},
    {"winphone_tile_wide_content", F_PhoneTileZero, 2, 0},
    {"winphone_tile_cycle_images", F_PhoneTileCycleImages, -1, 0},
    {"winphone_tile_small_background_image", F_PhoneTileText, 1, 0},
    // cloud vaults and haptics
    {"vaultsmithLogin", F_EmptyText, 2, 0},
    {"vaultsmithSave", F_EmptyText, 2, 0},
    {"vaultsmithLoad", F_EmptyText, 1, 0},
    {"vaultsmithIsLoggedIn", F_EmptyText, 0, 0},
    {"vaultsmithIsLoaded", F_EmptyText, 0, 0},
    {"immersion_play_effect", F_Nothing, 1, 0},
    {"immersion_stop", F_Nothing, 0, 0},
    {"wql_release_mode", F_ReleaseMode, 1, 1},
    // the application surface
    {"application_surface_draw_enable", F_ApplicationSurfaceDrawEnable, 1, 1},
    {"application_get_position", F_ApplicationGetPosition, 0, 0},
    {"application_surface_enable", F_ApplicationSurfaceEnable, 1, 1},
    {"application_surface_is_enabled", F_ApplicationSurfaceIsEnabled, 0, 1},
    {"qzg_player_run", F_PlayerRun, 4, 0},
    {"qzg_player_restarted", F_PlayerRestarted, 0, 0},
    {"qzg_player_launch_args", F_PlayerLaunchArgs, 0, 0},
    {"extension_stubfunc_real", F_Zero, 0, 0},
    {"extension_stubfunc_string", F_EmptyText, 0, 0},
    // consoles and other platforms
    {"ps4_share_screenshot_enable", F_PlatformNotSupported, 1, 1},
    {"ps4_share_video_enable", F_PlatformNotSupported, 1, 1},
    {"xboxone_get_user_count", F_PlatformNotSupported, 0, 1},
    {"xboxone_get_user", F_PlatformNotSupported, 1, 1},
    {"xboxone_get_activating_user", F_PlatformNotSupported, 1, 1},
    {"xboxone_user_is_active", F_PlatformNotSupported, 1, 1},
    {"xboxone_user_is_guest", F_PlatformNotSupported, 1, 1},
    {"xboxone_user_is_signed_in", F_PlatformNotSupported, 1, 1},
    {"xboxone_user_is_remote", F_PlatformNotSupported, 1, 1},
    {"xboxone_gamedisplayname_for_user", F_PlatformNotSupported, 1, 1},
    {"xboxone_appdisplayname_for_user", F_PlatformNotSupported, 1, 1},
    {"xboxone_user_id_for_user", F_PlatformNotSupported, 1, 1},
    {"xboxone_agegroup_for_user", F_PlatformNotSupported, 1, 1},
    {"xboxone_gamerscore_for_user", F_PlatformNotSupported, 1, 1},
    {"xboxone_reputation_for_user", F_PlatformNotSupported, 1, 1},
    {"xboxone_user_for_pad", F_PlatformNotSupported, 1, 1},
    {"xboxone_pad_count_for_user", F_PlatformNotSupported, 1, 1},
    {"xboxone_pad_for_user", F_PlatformNotSupported, 2, 1},
    {"xboxone_sponsor_for_user", F_PlatformNotSupported, 2, 1},
    {"xboxone_show_account_picker", F_PlatformNotSupported, 2, 1},
    {"xboxone_sprite_add_from_gamerpicture", F_PlatformNotSupported, 4, 1},
    {"xboxone_show_profile_card_for_user", F_PlatformNotSupported, 2, 1},
    {"xboxone_generate_player_session_id", F_PlatformNotSupported, 0, 1},
    {"xboxone_set_savedata_user", F_PlatformNotSupported, 1, 1},
    {"xboxone_get_savedata_user", F_PlatformNotSupported, 0, 1},
    {"xboxone_get_file_error", F_PlatformNotSupported, 0, 1},
    {"xboxone_was_terminated", F_PlatformNotSupported, 0, 1},
    {"xboxone_is_suspending", F_PlatformNotSupported, 0, 1},
    {"xboxone_is_constrained", F_PlatformNotSupported, 0, 1},
    {"xboxone_suspend", F_PlatformNotSupported, 0, 1},
    {"xboxone_show_help", F_PlatformNotSupported, 1, 1},
    {"xboxone_check_privilege", F_PlatformNotSupported, 3, 1},
    {"xboxone_fire_event", F_PlatformNotSupported, -1, 1},
    {"xboxone_get_stats_for_user", F_PlatformNotSupported, -1, 1},
    {"xboxone_stats_setup", F_PlatformNotSupported, 2, 1},
    {"xboxone_set_rich_presence", F_PlatformNotSupported, 3, 1},
    {"xboxone_matchmaking_create", F_PlatformNotSupported, 4, 1},
    {"xboxone_matchmaking_find", F_PlatformNotSupported, 3, 1},
    {"xboxone_matchmaking_start", F_PlatformNotSupported, 1, 1},
    {"xboxone_matchmaking_stop", F_PlatformNotSupported, 1, 1},
    {"xboxone_matchmaking_session_get_users", F_PlatformNotSupported, 1, 1},
    {"xboxone_matchmaking_session_leave", F_PlatformNotSupported, 1, 1},
    {"xboxone_matchmaking_send_invites", F_PlatformNotSupported, 3, 1},
    {"xboxone_matchmaking_set_joinable_session", F_PlatformNotSupported, 2, 1},
    {"xboxone_matchmaking_join_invite", F_PlatformNotSupported, 4, 1},
    {"xboxone_chat_add_user_to_channel", F_PlatformNotSupported, 2, 1},
    {"xboxone_chat_remove_user_from_channel", F_PlatformNotSupported, 2, 1},
    {"xboxone_chat_set_muted", F_PlatformNotSupported, 1, 1},
    {"xboxone_set_service_configuration_id", F_PlatformNotSupported, 1, 1},
    {"xboxone_read_player_leaderboard", F_PlatformNotSupported, 4, 1},
    {"xboxlive_get_user_count", F_PlatformNotSupported, 0, 1},
    {"xboxlive_get_user", F_PlatformNotSupported, 1, 1},
    {"xboxlive_get_activating_user", F_PlatformNotSupported, 1, 1},
    {"xboxlive_user_is_active", F_PlatformNotSupported, 1, 1},
    {"xboxlive_user_is_guest", F_PlatformNotSupported, 1, 1},
    {"xboxlive_user_is_signed_in", F_PlatformNotSupported, 1, 1},
    {"xboxlive_user_is_remote", F_PlatformNotSupported, 1, 1},
    {"xboxlive_gamedisplayname_for_user", F_PlatformNotSupported, 1, 1},
    {"xboxlive_appdisplayname_for_user", F_PlatformNotSupported, 1, 1},
    {"xboxlive_user_id_for_user", F_PlatformNotSupported, 1, 1},
    {"xboxlive_agegroup_for_user", F_PlatformNotSupported, 1, 1},
    {"xboxlive_gamerscore_for_user", F_PlatformNotSupported, 1, 1},
    {"xboxlive_reputation_for_user", F_PlatformNotSupported, 1, 1},
    {"xboxlive_user_for_pad", F_PlatformNotSupported, 1, 1},
    {"xboxlive_pad_count_for_user", F_PlatformNotSupported, 1, 1},
    {"xboxlive_pad_for_user", F_PlatformNotSupported, 2, 1},
    {"xboxlive_sponsor_for_user", F_PlatformNotSupported, 2, 1},
    {"xboxlive_show_account_picker", F_PlatformNotSupported, 2, 1},
    {"xboxlive_sprite_add_from_gamerpicture", F_PlatformNotSupported, 4, 1},
    {"xboxlive_show_profile_card_for_user", F_PlatformNotSupported, 2, 1},
    {"xboxlive_generate_player_session_id", F_PlatformNotSupported, 0, 1},
    {"xboxlive_read_player_leaderboard", F_PlatformNotSupported, 4, 1},
    {"xboxlive_set_savedata_user", F_PlatformNotSupported, 1, 1},
    {"xboxlive_get_savedata_user", F_PlatformNotSupported, 0, 1},
    {"xboxlive_get_file_error", F_PlatformNotSupported, 0, 1},
    {"uwp_was_terminated", F_PlatformNotSupported, 0, 1},
    {"uwp_is_suspending", F_PlatformNotSupported, 0, 1},
    {"uwp_is_constrained", F_PlatformNotSupported, 0, 1},
    {"uwp_suspend", F_PlatformNotSupported, 0, 1},
    {"uwp_show_help", F_PlatformNotSupported, 1, 1},
    {"uwp_check_privilege", F_PlatformNotSupported, 3, 1},
    {"xboxlive_fire_event", F_PlatformNotSupported, -1, 1},
    {"xboxlive_get_stats_for_user", F_PlatformNotSupported, -1, 1},
    {"xboxlive_stats_setup", F_PlatformNotSupported, 2, 1},
    {"xboxlive_set_rich_presence", F_PlatformNotSupported, 3, 1},
    {"xboxlive_matchmaking_create", F_PlatformNotSupported, 4, 1},
    {"xboxlive_matchmaking_find", F_PlatformNotSupported, 3, 1},
    {"xboxlive_matchmaking_start", F_PlatformNotSupported, 1, 1},
    {"xboxlive_matchmaking_stop", F_PlatformNotSupported, 1, 1},
    {"xboxlive_matchmaking_session_get_users", F_PlatformNotSupported, 1, 1},
    {"xboxlive_matchmaking_session_leave", F_PlatformNotSupported, 1, 1},
    {"xboxlive_matchmaking_send_invites", F_PlatformNotSupported, 3, 1},
    {"xboxlive_matchmaking_set_joinable_session", F_PlatformNotSupported, 2, 1},
    {"xboxlive_matchmaking_join_invite", F_PlatformNotSupported, 4, 1},
    {"xboxlive_chat_add_user_to_channel", F_PlatformNotSupported, 2, 1},
    {"xboxlive_chat_remove_user_from_channel", F_PlatformNotSupported, 2, 1},
    {"xboxlive_chat_set_muted", F_PlatformNotSupported, 2, 1},
    {"xboxlive_set_service_configuration_id", F_PlatformNotSupported, 1, 1},
    {"psn_get_leaderboard_score_range", F_PlatformNotSupported, 4, 1},
    {"psn_default_user_name", F_PlatformNotSupported, 0, 1},
    {"psn_name_for_pad", F_PlatformNotSupported, 1, 1},
    {"psn_unlock_trophy", F_PlatformNotSupported, 2, 1},
    {"psn_init_np_libs", F_PlatformNotSupported, 3, 1},
    {"psn_exit_np_libs", F_PlatformNotSupported, 0, 1},
    {"psn_get_leaderboard_score", F_PlatformNotSupported, 2, 1},
    {"psn_post_leaderboard_score", F_PlatformNotSupported, 3, 1},
    {"psn_post_leaderboard_score_comment", F_PlatformNotSupported, 4, 1},
    {"psn_check_np_availability", F_PlatformNotSupported, 2, 1},
    {"psn_tick_error_dialog", F_PlatformNotSupported, 0, 1},
    {"psn_get_friends_scores", F_PlatformNotSupported, 4, 1},
    {"psn_name_for_user", F_PlatformNotSupported, 1, 1},
    {"psn_default_user", F_PlatformNotSupported, 0, 1},
    {"psn_user_for_pad", F_PlatformNotSupported, 1, 1},
    {"matchmaking_reset_create_params", F_PlatformNotSupported, 0, 1},
    {"matchmaking_add_create_param", F_PlatformNotSupported, 2, 1},
    {"matchmaking_session_create", F_PlatformNotSupported, 2, 1},
    {"matchmaking_session_get_users", F_PlatformNotSupported, 1, 1},
    {"matchmaking_session_get_owner", F_PlatformNotSupported, 1, 1},
    {"matchmaking_session_set_closed", F_PlatformNotSupported, 1, 1},
    {"matchmaking_session_set_open", F_PlatformNotSupported, 1, 1},
    {"matchmaking_reset_find_params", F_PlatformNotSupported, 0, 1},
    {"matchmaking_add_find_param", F_PlatformNotSupported, 3, 1},
    {"matchmaking_session_find", F_PlatformNotSupported, 0, 1},
    {"matchmaking_session_join", F_PlatformNotSupported, 1, 1},
    {"matchmaking_session_leave", F_PlatformNotSupported, 1, 1},
    {"matchmaking_session_update", F_PlatformNotSupported, 1, 1},
    {"matchmaking_start", F_PlatformNotSupported, 2, 1},
    {"matchmaking_stop", F_PlatformNotSupported, 0, 1},
    {"matchmaking_send_invites", F_PlatformNotSupported, 3, 1},
    {"matchmaking_tick_invites", F_PlatformNotSupported, 0, 1},
    {"matchmaking_join_invite", F_PlatformNotSupported, 1, 1},
    {"psn_np_commerce_dialog_open", F_PlatformNotSupported, 3, 1},
    {"psn_np_commerce_dialog_tick", F_PlatformNotSupported, 0, 1},
    {"psn_set_content_restriction", F_PlatformNotSupported, 1, 1},
    {"psn_load_modules", F_PlatformNotSupported, 0, 1},
    {"psn_get_avatar_url", F_PlatformNotSupported, 1, 1},
    {"psn_get_tus_data", F_PlatformNotSupported, 2, 1},
    {"psn_set_tus_data", F_PlatformNotSupported, 4, 1},
    {"psn_get_tus_variable", F_PlatformNotSupported, 2, 1},
    {"psn_set_tus_variable", F_PlatformNotSupported, 3, 1},
    {"psn_delete_tus_data", F_PlatformNotSupported, 2, 1},
    {"psn_content_restriction_add", F_PlatformNotSupported, 2, 1},
    {"psn_net_check", F_PlatformNotSupported, 1, 1},
    {"psn_setup_trophies", F_PlatformNotSupported, 0, 1},
    {"psn_tick", F_PlatformNotSupported, 0, 1},
    {"psn_init_trophy", F_PlatformNotSupported, 1, 1},
    {"psn_np_status", F_PlatformNotSupported, 1, 1},
    {"psn_show_error_dialog", F_PlatformNotSupported, 1, 1},
    {"psn_check_free_space", F_PlatformNotSupported, 2, 1},
    {"video_open", F_PlatformNotSupported, 1, 1},
    {"video_close", F_PlatformNotSupported, 0, 1},
    {"video_draw", F_PlatformNotSupported, 0, 1},
    {"video_set_volume", F_PlatformNotSupported, 1, 1},
};

const BuiltinRow kWin8Rows[] = {
    {"win8_livetile_tile_notification", F_Win8NotSupported, 4, 0},
    {"win8_livetile_tile_clear", F_Win8NotSupported, 0, 0},
    {"win8_livetile_badge_notification", F_Win8NotSupported, 1, 0},
    {"win8_livetile_badge_clear", F_Win8NotSupported, 0, 0},
    {"win8_livetile_queue_enable", F_Win8NotSupported, 1, 0},
    {"win8_appbar_enable", F_Win8NotSupported, 1, 0},
    {"win8_appbar_add_element", F_Win8NotSupported, 6, 0},
    {"win8_appbar_remove_element", F_Win8NotSupported, 1, 0},
    {"win8_share_image", F_Win8NotSupported, 3, 0},
    {"win8_share_screenshot", F_Win8NotSupported, 2, 0},
    {"win8_share_file", F_Win8NotSupported, 3, 0},
    {"win8_share_url", F_Win8NotSupported, 3, 0},
    {"win8_share_text", F_Win8NotSupported, 3, 0},
    {"win8_settingscharm_add_entry", F_Win8NotSupported, 2, 0},
    {"win8_settingscharm_add_html_entry", F_Win8NotSupported, 3, 0},
    {"win8_settingscharm_add_xaml_entry", F_Win8NotSupported, 4, 0},
    {"win8_settingscharm_set_xaml_property", F_Win8NotSupported, 4, 0},
    {"win8_settingscharm_get_xaml_property", F_Win8NotSupported, 3, 0},
    {"win8_settingscharm_remove_entry", F_Win8NotSupported, 1, 0},
    {"win8_search_enable", F_Win8NotSupported, 1, 0},
    {"win8_search_disable", F_Win8NotSupported, 0, 0},
    {"win8_search_add_suggestions", F_Win8NotSupported, 1, 0},
    {"win8_device_touchscreen_available", F_Win8NotSupported, 0, 0},
    {"win8_secondarytile_pin", F_Win8NotSupported, 8, 0},
    {"win8_secondarytile_delete", F_Win8NotSupported, 1, 0},
    {"win8_secondarytile_badge_notification", F_Win8NotSupported, 2, 0},
    {"win8_livetile_notification_begin", F_Win8NotSupported, 1, 0},
    {"win8_livetile_notification_secondary_begin", F_Win8NotSupported, 2, 0},
    {"win8_livetile_notification_expiry", F_Win8NotSupported, 1, 0},
    {"win8_livetile_notification_tag", F_Win8NotSupported, 1, 0},
    {"win8_livetile_notification_text_add", F_Win8NotSupported, 1, 0},
    {"win8_livetile_notification_image_add", F_Win8NotSupported, 1, 0},
    {"win8_livetile_notification_end", F_Win8NotSupported, 0, 0},
};

const BuiltinRow kPushRows[] = {
    {"push_local_notification", F_PushLocalNotification, 4, 0},
    {"push_get_first_local_notification", F_MinusOne, 1, 0},
    {"push_get_next_local_notification", F_MinusOne, 1, 0},
    {"push_cancel_local_notification", F_MinusOne, 1, 0},
};

}  // namespace

void Platform_RegisterServiceBuiltins() {
    Achievements_LoadCache();
    IAP_RegisterBuiltins();
    Builtin_AddRows(kServiceRows);
    JS_AddRuntimeFunctions();
}

void Win8_RegisterBuiltins() {
    Builtin_AddRows(kWin8Rows);
}

void Push_RegisterBuiltins() {
    TraceConsole->Output("InitPushFunctions...");
    Builtin_AddRows(kPushRows);
}
