// The player behind the video library's exports, one function per export (VideoPlayer_Exports.cpp
// binds each to its C name). Arguments and results are the reals and texts of the external call.
#pragma once

namespace videoplayer {

double Init(const char* device);
double Load(double x, double y, const char* file);
double Draw();
double SetPosition(double x, double y);
double Play();
double Stop();
double Pause();
double Restart();
double GetPlaying();
double SetFullscreen(double a, double b, double c);
double SetScale(double xscale, double yscale);
double SetRotation(double angle);
double SetAlpha(double alpha);
double SetVolume(double volume);
double GetVolume();
double GetVersion();
double Release();

}  // namespace videoplayer
