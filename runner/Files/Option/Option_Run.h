// The run configuration: what the command line (and the [Windows] section of options.ini) chose
// for this run of the start sequence: error dialogs, audio, windowing, recording, consoles, frame
// timing, vertex buffers. The start sequence fills it; the areas read it.
#pragma once

#include <cstdint>
#include <string>

struct RunConfiguration {
    bool debugMode = false;
    int32_t debugFlags = 0;
    // "-debug" also opens the remote-debugger link: where it listens ("-debugaddress",
    // "-debugport"; 0 an ephemeral port).
    std::string debugAddress = "127.0.0.1";
    int32_t debugPort = 6510;
    bool trace = false;
    bool extensionCallsDisabled = false;  // "-ext"
    bool oldExecution = false;            // "-oldexec"
    bool audioDisabled = false;           // "-noaudio"
    bool windowed = false;                // "-inawindow"
    bool recordInput = false;
    bool playbackInput = false;
    std::string inputFile;  // the recording or playback file
    bool steamBuild = false;
    bool softwareVertexProcessing = false;
    bool manualClears = false;       // "-intel"
    bool adapterWorkaround = false;  // "-intel"
    bool networkDebug = false;
    bool vanillaGraphics = false;
    std::string outputFile;       // "-output": the message console's file
    std::string debugOutputFile;  // "-debugoutput": the trace console's file
    std::string profileDumpFile;
    int32_t profileDumpFrames = 0;
    bool profileDump = false;
    std::string launchArguments;  // the player URL form's arguments
    bool hasLaunchArguments = false;
    bool sleepMarginOverride = false;
    bool singleVertexBuffer = true;
    bool noVertexBuffer = false;
    bool vertexBufferOverride = false;
    bool compressTextures = false;
    bool alternateSync = false;
    bool alternateSyncOverride = false;
    bool noDirectInput = false;
    bool createTexturesOnDemand = false;
    std::string exitGameFile;  // "-exit": the game to run when this one ends
    bool hasExitGame = false;
    std::string directory;  // "-dir": kept, unused
};
extern RunConfiguration RunConfig;
