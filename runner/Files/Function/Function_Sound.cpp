#include "Files/Function/Function_Sound.h"

#include "Files/Code/Code_Console.h"
#include "Files/Debug/Debug_Overlay.h"
#include "Files/Function/Function_Bind.h"
#include "Files/Function/Function_ResourceCommon.h"
#include "Files/Option/Option_Main.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Audio_Record.h"
#include "Files/Sound/Audio_Stream.h"
#include "Files/Sound/Sound_Mci.h"
#include "Files/Sound/Sound.h"

namespace {
using resource::Report;
using resource::SetBool;

BUILTIN(F_SoundExists) {
    const int32_t index = QZGI32(args, 0);
    if (Option_NewAudio)
        SetBool(result, Sound_AudioExists(index));
    else
        SetBool(result, Sound_Exists(index));
}

BUILTIN(F_SoundGetName) {
    const int32_t index = QZGI32(args, 0);
    const char* name = nullptr;
    if (Option_NewAudio)
        name = Sound_AudioGetName(index);
    else
        name = Sound_GetName(index);
    Result_SetString(result, name ? name : "<undefined>");
}

BUILTIN(F_SoundGetKind) {
    int32_t kind = -1;
    bool preload = false;
    if (!Sound_GetInfo(QZGI32(args, 0), &kind, &preload)) kind = -1;
    Result_SetReal(result, kind);
}

BUILTIN(F_SoundGetPreload) {
    int32_t kind = -1;
    bool preload = false;
    if (!Sound_GetInfo(QZGI32(args, 0), &kind, &preload)) preload = false;
    SetBool(result, preload);
}

BUILTIN(F_SoundDiscard) {
    const int32_t index = QZGI32(args, 0);
    if (!Option_NewAudio && Sound_Exists(index)) Sound_Discard(index);
}

BUILTIN(F_SoundRestore) {
    const int32_t index = QZGI32(args, 0);
    if (!Option_NewAudio && Sound_Exists(index)) Sound_Restore(index);
}

BUILTIN(F_SoundAdd) {
    if (Option_NewAudio) return;
    const char* file = QZGS(args, 0);
    const int32_t kind = QZGI32(args, 1);
    const bool preload = QZGB(args, 2);
    Result_SetReal(result, Sound_Add(file, kind, preload));
}

BUILTIN(F_SoundReplace) {
    if (Option_NewAudio) return;
    const int32_t index = QZGI32(args, 0);
    if (!Sound_Exists(index)) {
        Result_SetReal(result, 0.0);
        return;
    }
    const char* file = QZGS(args, 1);
    const int32_t kind = QZGI32(args, 2);
    const bool preload = QZGB(args, 3);
    SetBool(result, Sound_Replace(index, file, kind, preload));
}

// Also audio_delete.
BUILTIN(F_SoundDelete) {
    if (Option_NewAudio) return;
    const int32_t index = QZGI32(args, 0);
    if (!Sound_Exists(index)) {
        Report("Trying to delete non-existing sound.");
        Result_SetReal(result, 0.0);
        return;
    }
    SetBool(result, Sound_Delete(index));
}
}  // namespace

int32_t Sound_FindAnyByName(const char* name) {
    if (!name) return -1;
    int32_t index = Sound_Find(name);
    if (index < 0) index = Sound_AudioFind(name);
    return index;
}

const BuiltinRow kSoundRows[] = {
    {"sound_name", F_SoundGetName, 1, 0},
    {"sound_exists", F_SoundExists, 1, 0},
    {"sound_get_name", F_SoundGetName, 1, 0},
    {"sound_get_kind", F_SoundGetKind, 1, 0},
    {"sound_get_preload", F_SoundGetPreload, 1, 0},
    {"sound_discard", F_SoundDiscard, 1, 0},
    {"sound_restore", F_SoundRestore, 1, 0},
    {"sound_add", F_SoundAdd, 3, 1},
    {"sound_replace", F_SoundReplace, 4, 1},
    {"sound_delete", F_SoundDelete, 1, 1},
    {"audio_delete", F_SoundDelete, 1, 1},
};

void SoundFunctions_Register() {
    Builtin_AddRows(kSoundRows);
}

// ---- The "Sound.." library: the legacy sound, CD and media rows, then the audio engine's ----

namespace {

// An audio row: nothing at all under "-noaudio" (the result stays as the caller left it).
template <auto F>
void Audio(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args) {
    if (Audio_NoAudio) return;
    Bind<F>(result, self, other, argc, args);
}

// Stopping a recorder works under "-noaudio" too.
BUILTIN(F_AudioStopRecording) {
    Bind<Audio_StopRecording>(result, self, other, argc, args);
}

// CD rows and MCI_command work under "-noaudio" too.
BUILTIN(F_MciCommand) {
    if (argc < 1) return;
    Result_SetString(result, Mci_Command(QZGS(args, 0)).c_str());
}

int32_t CreateSyncGroup(double loop) {
    return AudioSync_Create(loop > 0);
}

// Legacy rows act only while the legacy layer plays (neither "-noaudio" nor the engine).
bool LegacyOff() {
    return Audio_NoAudio || Option_NewAudio;
}

void ReportMissing() {
    Report("Sound does not exist.");
}

BUILTIN(F_SoundPlay) {
    if (LegacyOff()) return;
    if (!Sound_PlayOnce(QZGI32(args, 0), false)) ReportMissing();
}
BUILTIN(F_SoundLoop) {
    if (LegacyOff()) return;
    if (!Sound_PlayOnce(QZGI32(args, 0), true)) ReportMissing();
}
BUILTIN(F_SoundStop) {
    if (LegacyOff()) return;
    if (!Sound_Stop(QZGI32(args, 0))) ReportMissing();
}
BUILTIN(F_SoundStopAll) {
    if (LegacyOff()) return;
    Sound_StopAll();
}
BUILTIN(F_SoundIsPlaying) {
    if (LegacyOff()) return;
    SetBool(result, Sound_IsPlaying(QZGI32(args, 0)));
}
BUILTIN(F_SoundVolume) {
    if (LegacyOff()) return;
    const int32_t index = QZGI32(args, 0);
    if (!Sound_SetVolume(index, QZGR(args, 1))) ReportMissing();
}
BUILTIN(F_SoundFade) {
    if (LegacyOff()) return;
    const int32_t index = QZGI32(args, 0);
    const double volume = QZGR(args, 1);
    if (!Sound_Fade(index, volume, QZGI32(args, 2))) ReportMissing();
}
BUILTIN(F_SoundBackgroundTempo) {
    if (LegacyOff()) return;
    QZGR(args, 0);
}
BUILTIN(F_SoundGlobalVolume) {
    if (LegacyOff()) return;
    Sound_SetMasterVolume(QZGF(args, 0));
}
BUILTIN(F_SoundSetSearchDirectory) {
    if (LegacyOff()) return;
    QZGS(args, 0);
}

// The effect and 3-D rows: the arguments after the sound are read from the last to the second
// with their getters (a wrong kind still reports), then the sound gets its slot; the effects
// themselves do nothing on this platform. `getters` names the getter of arguments 1.. ('r' QZGR,
// 'i' QZGI32).
void EffectRow(ScriptValue* args, int argc, const char* getters, bool newAudioToo) {
    if (Audio_NoAudio || (Option_NewAudio && !newAudioToo)) return;
    const int count = static_cast<int>(__builtin_strlen(getters));
    for (int i = count; i >= 1; --i) {
        if (i >= argc) continue;
        if (getters[i - 1] == 'i')
            QZGI32(args, i);
        else
            QZGR(args, i);
    }
    if (!Sound_Touch(QZGI32(args, 0))) ReportMissing();
}
BUILTIN(F_SoundPan) { EffectRow(args, argc, "r", false); }
BUILTIN(F_SoundEffectSet) { EffectRow(args, argc, "i", false); }
BUILTIN(F_SoundEffectChorus) { EffectRow(args, argc, "rrrrir", false); }
BUILTIN(F_SoundEffectCompressor) { EffectRow(args, argc, "rrrrrr", false); }
BUILTIN(F_SoundEffectEcho) { EffectRow(args, argc, "rrrri", false); }
BUILTIN(F_SoundEffectFlanger) { EffectRow(args, argc, "rrrrir", false); }
BUILTIN(F_SoundEffectGargle) { EffectRow(args, argc, "ii", false); }
BUILTIN(F_SoundEffectEqualizer) { EffectRow(args, argc, "rrr", false); }
BUILTIN(F_SoundEffectReverb) { EffectRow(args, argc, "rrrr", false); }
BUILTIN(F_Sound3dPosition) { EffectRow(args, argc, "rrr", false); }
BUILTIN(F_Sound3dVelocity) { EffectRow(args, argc, "rrr", true); }
BUILTIN(F_Sound3dDistance) { EffectRow(args, argc, "rr", true); }
BUILTIN(F_Sound3dCone) { EffectRow(args, argc, "rrriir", true); }

// ---- Audio rows written by hand ----

BUILTIN(F_AudioSystem) {
    if (Audio_NoAudio) return;
    Result_SetReal(result, Option_NewAudio ? 1.0 : 0.0);
}
BUILTIN(F_AudioStopAll) {
    if (Audio_NoAudio) return;
    Audio_StopAll(false);
}
BUILTIN(F_AudioStopSound) {
    if (Audio_NoAudio) return;
    Audio_StopSound(QZGI32(args, 0));
}
BUILTIN(F_AudioListenerPosition) {
    if (Audio_NoAudio) return;
    Audio_SetListenerPosition(0, QZGR(args, 0), QZGR(args, 1), QZGR(args, 2));
}
BUILTIN(F_AudioListenerVelocity) {
    if (Audio_NoAudio) return;
    Audio_SetListenerVelocity(0, QZGR(args, 0), QZGR(args, 1), QZGR(args, 2));
}
BUILTIN(F_AudioListenerOrientation) {
    if (Audio_NoAudio) return;
    Audio_SetListenerOrientation(0, QZGR(args, 0), QZGR(args, 1), QZGR(args, 2), QZGR(args, 3), QZGR(args, 4),
                                 QZGR(args, 5));
}
BUILTIN(F_AudioMasterGain) {
    if (Audio_NoAudio) return;
    Audio_SetListenerGain(0, QZGR(args, 0));
}

// The six music rows of an older interface: a deprecation line each.
template <const char* kLine>
void Deprecated(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {
    if (Audio_NoAudio) return;
    TraceConsole->Output("%s", kLine);
}
constexpr char kPlayMusic[] = "audio_play_music :: deprecated function\n";
constexpr char kStopMusic[] = "audio_stop_music :: deprecated function\n";
constexpr char kPauseMusic[] = "audio_pause_music :: deprecated function\n";
constexpr char kResumeMusic[] = "audio_resume_music :: deprecated function\n";
constexpr char kMusicGain[] = "audio_music_gain :: deprecated function\n";
BUILTIN(F_AudioMusicIsPlaying) {
    if (Audio_NoAudio) return;
    TraceConsole->Output("audio_music_is_playing :: deprecated function\n");
    Result_SetReal(result, 0.0);
}

template <float (*F)(const AudioEmitter&)>
void EmitterGetter(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    if (Audio_NoAudio) return;
    const AudioEmitter* e = Audio_GetEmitter(QZGI32(args, 0));
    Result_SetReal(result, e ? F(*e) : 0.0);
}
float EmitterX(const AudioEmitter& e) { return e.x; }
float EmitterY(const AudioEmitter& e) { return e.y; }
float EmitterZ(const AudioEmitter& e) { return e.z; }
float EmitterVx(const AudioEmitter& e) { return e.vx; }
float EmitterVy(const AudioEmitter& e) { return e.vy; }
float EmitterVz(const AudioEmitter& e) { return e.vz; }

BUILTIN(F_AudioSoundGetListenerMask) {
    if (Audio_NoAudio) return;
    Result_SetReal(result, static_cast<uint32_t>(Audio_GetVoiceListenerMask(QZGI32(args, 0))));
}
BUILTIN(F_AudioEmitterGetListenerMask) {
    if (Audio_NoAudio) return;
    Result_SetReal(result, static_cast<uint32_t>(Audio_GetEmitterListenerMask(QZGI32(args, 0))));
}
BUILTIN(F_AudioGetListenerMask) {
    if (Audio_NoAudio) return;
    Result_SetReal(result, static_cast<uint32_t>(Audio_ListenerMask));
}
BUILTIN(F_AudioSetListenerMask) {
    if (Audio_NoAudio) return;
    Audio_ListenerMask = QZGI32(args, 0);
}
BUILTIN(F_AudioGroupName) {
    if (Audio_NoAudio) return;
    Result_SetString(result, AudioGroup_GetName(QZGI32(args, 0)));
}

const BuiltinRow kSoundLibraryRows[] = {
    {"sound_play", F_SoundPlay, 1, 0},
    {"sound_loop", F_SoundLoop, 1, 0},
    {"sound_stop", F_SoundStop, 1, 0},
    {"sound_stop_all", F_SoundStopAll, 0, 0},
    {"sound_isplaying", F_SoundIsPlaying, 1, 0},
    {"sound_volume", F_SoundVolume, 2, 0},
    {"sound_fade", F_SoundFade, 3, 0},
    {"sound_pan", F_SoundPan, 2, 0},
    {"sound_background_tempo", F_SoundBackgroundTempo, 1, 0},
    {"sound_global_volume", F_SoundGlobalVolume, 1, 0},
    {"sound_set_search_directory", F_SoundSetSearchDirectory, 1, 0},
    {"sound_effect_set", F_SoundEffectSet, 2, 1},
    {"sound_effect_chorus", F_SoundEffectChorus, 8, 1},
    {"sound_effect_compressor", F_SoundEffectCompressor, 7, 1},
    {"sound_effect_echo", F_SoundEffectEcho, 6, 1},
    {"sound_effect_flanger", F_SoundEffectFlanger, 8, 1},
    {"sound_effect_gargle", F_SoundEffectGargle, 3, 1},
    {"sound_effect_equalizer", F_SoundEffectEqualizer, 4, 1},
    {"sound_effect_reverb", F_SoundEffectReverb, 5, 1},
    {"sound_3d_set_sound_position", F_Sound3dPosition, 4, 1},
    {"sound_3d_set_sound_velocity", F_Sound3dVelocity, 4, 1},
    {"sound_3d_set_sound_distance", F_Sound3dDistance, 3, 1},
    {"sound_3d_set_sound_cone", F_Sound3dCone, 7, 1},
    {"cd_init", Bind<CD_Init>, 0, 1},
    {"cd_present", Bind<CD_Present>, 0, 1},
    {"cd_number", Bind<CD_TrackCount>, 0, 1},
    {"cd_playing", Bind<CD_IsPlaying>, 0, 1},
    {"cd_paused", Bind<CD_IsPaused>, 0, 1},
    {"cd_track", Bind<CD_Track>, 0, 1},
    {"cd_length", Bind<CD_Length>, 0, 1},
    {"cd_track_length", Bind<CD_TrackLength>, 1, 1},
    {"cd_position", Bind<CD_Position>, 0, 1},
    {"cd_track_position", Bind<CD_TrackPosition>, 0, 1},
    {"cd_play", Bind<CD_Play>, 2, 1},
    {"cd_stop", Bind<CD_Stop>, 0, 1},
    {"cd_pause", Bind<CD_Pause>, 0, 1},
    {"cd_resume", Bind<CD_Resume>, 0, 1},
    {"cd_set_position", Bind<CD_SetPosition>, 1, 1},
    {"cd_set_track_position", Bind<CD_SetTrackPosition>, 1, 1},
    {"cd_open_door", Bind<CD_OpenDoor>, 0, 1},
    {"cd_close_door", Bind<CD_CloseDoor>, 0, 1},
    {"MCI_command", F_MciCommand, 1, 1},
    // Listener, emitters and falloff.
    {"audio_listener_position", F_AudioListenerPosition, 3, 1},
    {"audio_listener_velocity", F_AudioListenerVelocity, 3, 1},
    {"audio_listener_orientation", F_AudioListenerOrientation, 6, 1},
    {"audio_emitter_position", Audio<Audio_SetEmitterPosition>, 4, 1},
    {"audio_emitter_velocity", Audio<Audio_SetEmitterVelocity>, 4, 1},
    {"audio_system", F_AudioSystem, 0, 1},
    {"audio_emitter_create", Audio<Audio_CreateEmitter>, 0, 1},
    {"audio_emitter_free", Audio<Audio_FreeEmitter>, 1, 1},
    // Playing and stopping.
    {"audio_play_sound", Audio<Audio_PlaySoundSimple>, 3, 1},
    {"audio_play_sound_on", Audio<Audio_PlaySoundOn>, 4, 1},
    {"audio_play_sound_at", Audio<Audio_PlaySoundAt>, 9, 1},
    {"audio_falloff_set_model", Audio<Audio_SetFalloffModel>, 1, 1},
    {"audio_stop_sound", F_AudioStopSound, 1, 1},
    {"audio_pause_sound", Audio<Audio_PauseSound>, 1, 1},
    {"audio_resume_sound", Audio<Audio_ResumeSound>, 1, 1},
    {"audio_pause_all", Audio<Audio_PauseAll>, 0, 1},
    {"audio_resume_all", Audio<Audio_ResumeAll>, 0, 1},
    {"audio_is_playing", Audio<Audio_IsPlaying>, 1, 1},
    {"audio_is_paused", Audio<Audio_IsPaused>, 1, 1},
    {"audio_exists", Audio<Audio_Exists>, 1, 1},
    {"audio_master_gain", F_AudioMasterGain, 1, 1},
    {"audio_emitter_exists", Audio<Audio_EmitterExists>, 1, 1},
    {"audio_get_type", Audio<Audio_GetType>, 1, 1},
    {"audio_emitter_gain", Audio<Audio_SetEmitterGain>, 2, 1},
    {"audio_emitter_pitch", Audio<Audio_SetEmitterPitch>, 2, 1},
    {"audio_emitter_falloff", Audio<Audio_SetEmitterFalloff>, 4, 1},
    {"audio_channel_num", Audio<Audio_SetChannelCount>, 1, 1},
    {"audio_play_music", Deprecated<kPlayMusic>, 2, 0},
    {"audio_stop_music", Deprecated<kStopMusic>, 0, 1},
    {"audio_pause_music", Deprecated<kPauseMusic>, 0, 1},
    {"audio_resume_music", Deprecated<kResumeMusic>, 0, 1},
    {"audio_music_is_playing", F_AudioMusicIsPlaying, 0, 1},
    {"audio_music_gain", Deprecated<kMusicGain>, 2, 1},
    {"audio_sound_gain", Audio<Audio_SetSoundGain>, 3, 1},
    {"audio_sound_pitch", Audio<Audio_SetSoundPitch>, 2, 1},
    {"audio_stop_all", F_AudioStopAll, 0, 1},
    {"audio_sound_length", Audio<Audio_GetSoundLength>, 1, 1},
    // Emitter, listener and sound getters.
    {"audio_emitter_get_gain", Audio<Audio_GetEmitterGain>, 1, 1},
    {"audio_emitter_get_pitch", Audio<Audio_GetEmitterPitch>, 1, 1},
    {"audio_emitter_get_x", EmitterGetter<EmitterX>, 1, 1},
    {"audio_emitter_get_y", EmitterGetter<EmitterY>, 1, 1},
    {"audio_emitter_get_z", EmitterGetter<EmitterZ>, 1, 1},
    {"audio_emitter_get_vx", EmitterGetter<EmitterVx>, 1, 1},
    {"audio_emitter_get_vy", EmitterGetter<EmitterVy>, 1, 1},
    {"audio_emitter_get_vz", EmitterGetter<EmitterVz>, 1, 1},
    {"audio_listener_set_position", Audio<Audio_SetListenerPosition>, 4, 1},
    {"audio_listener_set_velocity", Audio<Audio_SetListenerVelocity>, 4, 1},
    {"audio_listener_set_orientation", Audio<Audio_SetListenerOrientation>, 7, 1},
    {"audio_listener_get_data", Audio<Audio_GetListenerData>, 1, 1},
    {"audio_set_master_gain", Audio<Audio_SetListenerGain>, 2, 1},
    {"audio_get_master_gain", Audio<Audio_GetListenerGain>, 1, 1},
    {"audio_sound_get_gain", Audio<Audio_GetSoundGain>, 1, 1},
    {"audio_sound_get_pitch", Audio<Audio_GetSoundPitch>, 1, 1},
    {"audio_get_name", Audio<Audio_GetName>, 1, 1},
    {"audio_sound_set_track_position", Audio<Audio_SetTrackPosition>, 2, 1},
    {"audio_sound_get_track_position", Audio<Audio_GetTrackPos>, 1, 1},
    // Audio groups.
    {"audio_group_load", Audio<AudioGroup_LoadGroup>, 1, 0},
    {"audio_group_unload", Audio<AudioGroup_UnloadGroup>, 1, 0},
    {"audio_group_is_loaded", Audio<AudioGroup_IsLoaded>, 1, 0},
    {"audio_group_load_progress", Audio<AudioGroup_Progress>, 1, 0},
    {"audio_group_name", F_AudioGroupName, 1, 0},
    {"audio_group_stop_all", Audio<Audio_StopGroup>, 1, 0},
    {"audio_group_set_gain", Audio<Audio_SetGroupGain>, 3, 0},
    // Buffer sounds, queues, recording.
    {"audio_create_buffer_sound", Audio<Audio_CreateBufferSound>, 6, 0},
    {"audio_free_buffer_sound", Audio<Audio_FreeBufferSound>, 1, 0},
    {"audio_create_play_queue", Audio<Audio_CreatePlayQueue>, 3, 0},
    {"audio_free_play_queue", Audio<Audio_FreePlayQueue>, 1, 0},
    {"audio_queue_sound", Audio<Audio_QueueSound>, 4, 0},
    {"audio_start_recording", Audio<Audio_StartRecording>, 1, 0},
    {"audio_stop_recording", F_AudioStopRecording, 1, 0},
    {"audio_get_recorder_count", Audio<Audio_ListRecorders>, 0, 0},
    {"audio_get_recorder_info", Audio<Audio_GetRecorderInfo>, 1, 0},
    // Listener masks.
    {"audio_sound_get_listener_mask", F_AudioSoundGetListenerMask, 1, 1},
    {"audio_sound_set_listener_mask", Audio<Audio_SetVoiceListenerMask>, 2, 1},
    {"audio_emitter_get_listener_mask", F_AudioEmitterGetListenerMask, 1, 1},
    {"audio_emitter_set_listener_mask", Audio<Audio_SetEmitterListenerMask>, 2, 1},
    {"audio_get_listener_mask", F_AudioGetListenerMask, 0, 1},
    {"audio_set_listener_mask", F_AudioSetListenerMask, 1, 1},
    {"audio_get_listener_info", Audio<Audio_GetListenerInfo>, 1, 1},
    {"audio_get_listener_count", Audio<Audio_GetListenerCount>, 0, 1},
    // Sync groups, streams, debugging.
    {"audio_create_sync_group", Audio<CreateSyncGroup>, 1, 0},
    {"audio_destroy_sync_group", Audio<AudioSync_Destroy>, 1, 0},
    {"audio_play_in_sync_group", Audio<Audio_PlayInSyncGroup>, 4, 0},
    {"audio_start_sync_group", Audio<AudioSync_Start>, 1, 0},
    {"audio_pause_sync_group", Audio<AudioSync_Pause>, 1, 0},
    {"audio_resume_sync_group", Audio<AudioSync_Resume>, 1, 0},
    {"audio_stop_sync_group", Audio<AudioSync_Stop>, 1, 0},
    {"audio_sync_group_get_track_pos", Audio<AudioSync_TrackPos>, 1, 0},
    {"audio_sync_group_debug", Audio<Audio_SetSyncDebug>, 1, 0},
    {"audio_sync_group_is_playing", Audio<AudioSync_IsPlaying>, 1, 0},
    {"audio_create_stream", Audio<Audio_CreateStream>, 1, 0},
    {"audio_destroy_stream", Audio<Audio_DestroyStream>, 1, 0},
    {"audio_debug", Audio<Audio_SetDebug>, 1, 0},
};

}  // namespace

void RegisterSoundBuiltins() {
    Builtin_AddRows(kSoundLibraryRows);
}
