// SDL key events as the window messages of the runtime see them: Windows virtual-key codes
// (letters and digits by the key's meaning in the active layout, everything else by its position),
// set-1 scan codes and the extended-key bit. Shift, Ctrl and Alt report their generic code, with
// the side-specific code alongside.
#pragma once

struct HostKey {
    int vk = 0;       // 0: a key the runtime does not know
    int sidedVk = 0;  // VK_LSHIFT ... VK_RMENU for the modifiers, else vk
    int scan = 0;
    bool extended = false;
};

// `scancode` and `keycode` are SDL_Scancode and SDL_Keycode values.
HostKey HostKeys_Translate(int scancode, int keycode, bool numLockOn);
