// The camera_* and view_* built-ins.
#pragma once

void RegisterCameraBuiltins();
