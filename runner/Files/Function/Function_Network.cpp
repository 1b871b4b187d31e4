// The network_* built-ins: sockets and servers by slot index, connecting, sending from byte
// buffers, resolving and the settings. What arrives comes to the game as the Networking event
// (Files/Networking/Networking.h).
#include "Files/Function/Function_Network.h"

#include <cstdio>

#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Networking/Networking.h"

namespace {

void ReportBluetooth(int32_t type) {
    if (type == NETWORK_BLUETOOTH) Builtin_ReportError("Error: Bluetooth not yet implemented");
}

void CreateSocket(ScriptValue* result, int argc, ScriptValue* args, bool bound) {
    Result_SetReal(result, -1);
    if (argc < (bound ? 2 : 1)) return;
    const int32_t type = QZGI32(args, 0);
    ReportBluetooth(type);
    int32_t id = -1;
    const NetworkCreate made = Network_CreateSocket(type, bound ? QZGI32(args, 1) : -1, &id);
    if (made == NetworkCreate::NoSlot) Builtin_ReportError("Cannot allocate any more sockets");
    if (made == NetworkCreate::Ok) Result_SetReal(result, id);
}

BUILTIN(F_NetworkCreateSocket) {
    CreateSocket(result, argc, args, false);
}

BUILTIN(F_NetworkCreateSocketExt) {
    CreateSocket(result, argc, args, true);
}

void CreateServer(ScriptValue* result, int argc, ScriptValue* args, bool raw) {
    Result_SetReal(result, -1);
    if (argc < 3) return;
    const int32_t maxClients = QZGI32(args, 2);
    if (maxClients > NETWORK_MAX_CLIENTS) {
        char text[128];
        snprintf(text, sizeof text, "Maximum number of clients for server must be less than %d on this platform",
                 NETWORK_MAX_CLIENTS);
        Builtin_ReportError(text);
        return;
    }
    if (maxClients < 1) {
        Builtin_ReportError("Maximum number of clients for server cannot be less than 1");
        return;
    }
    const int32_t type = QZGI32(args, 0);
    ReportBluetooth(type);
    int32_t id = -1;
    const NetworkCreate made = Network_CreateServer(type, QZGI32(args, 1), maxClients, raw, &id);
    if (made == NetworkCreate::NoSlot) Builtin_ReportError("Cannot allocate anymore sockets");
    if (made == NetworkCreate::Ok) Result_SetReal(result, id);
}

BUILTIN(F_NetworkCreateServer) {
    CreateServer(result, argc, args, false);
}

BUILTIN(F_NetworkCreateServerRaw) {
    CreateServer(result, argc, args, true);
}

BUILTIN(F_NetworkConnect) {
    Result_SetReal(result, 0);
    if (argc != 3) {
        Builtin_ReportError("Illegal argument count");
        return;
    }
    // Exactly a real, a text and a real: an integer-kind number is refused.
    if (!args[0].Is(ValueKind::Real) || !args[1].Is(ValueKind::String) || !args[2].Is(ValueKind::Real)) {
        Builtin_ReportError("Illegal argument type");
        return;
    }
    const int32_t id = QZGI32(args, 0);
    if (!Network_IsSocket(id)) {
        Builtin_ReportError("Illegal socket index");
        return;
    }
    Result_SetReal(result, Network_Connect(id, QZGS(args, 1), QZGI32(args, 2), false));
}

BUILTIN(F_NetworkConnectRaw) {
    Result_SetReal(result, 0);
    if (argc < 3) return;
    const int32_t id = QZGI32(args, 0);
    if (!Network_IsSocket(id)) {
        Builtin_ReportError("Illegal socket index");
        return;
    }
    Result_SetReal(result, Network_Connect(id, QZGS(args, 1), QZGI32(args, 2), true));
}

void SendStream(ScriptValue* result, int argc, ScriptValue* args, bool framed) {
    Result_SetReal(result, -1);
    if (argc < 3) return;
    const int32_t id = QZGI32(args, 0);
    const uint8_t* data = nullptr;
    int32_t size = 0;
    if (!Network_InUse(id) || !Network_BufferBytes(QZGI32(args, 1), QZGI32(args, 2), &data, &size)) return;
    Result_SetReal(result, Network_Send(id, data, size, framed));
}

BUILTIN(F_NetworkSendPacket) {
    SendStream(result, argc, args, true);
}

BUILTIN(F_NetworkSendRaw) {
    SendStream(result, argc, args, false);
}

BUILTIN(F_NetworkSendBroadcast) {
    Result_SetReal(result, -1);
    if (argc < 4) return;
    const uint8_t* data = nullptr;
    int32_t size = 0;
    if (!Network_BufferBytes(QZGI32(args, 2), QZGI32(args, 3), &data, &size)) {
        Builtin_ReportError("Illegal Buffer ID");
        return;
    }
    const int32_t id = QZGI32(args, 0);
    if (!Network_InUse(id)) return;
    Result_SetReal(result, Network_Broadcast(id, QZGI32(args, 1), data, size));
}

void SendUDP(ScriptValue* result, int argc, ScriptValue* args, bool framed) {
    Result_SetReal(result, -1);
    if (argc < 5) return;
    const int32_t id = QZGI32(args, 0);
    const uint8_t* data = nullptr;
    int32_t size = 0;
    if (!Network_InUse(id) || !Network_BufferBytes(QZGI32(args, 3), QZGI32(args, 4), &data, &size)) return;
    Result_SetReal(result, Network_SendUDP(id, QZGS(args, 1), QZGI32(args, 2), data, size, framed));
}

BUILTIN(F_NetworkSendUdp) {
    SendUDP(result, argc, args, true);
}

BUILTIN(F_NetworkSendUdpRaw) {
    SendUDP(result, argc, args, false);
}

BUILTIN(F_NetworkResolve) {
    Result_SetString(result, "");
    if (argc < 1) return;
    char dotted[16];
    if (Network_Resolve(QZGS(args, 0), dotted)) Result_SetString(result, dotted);
}

BUILTIN(F_NetworkDestroy) {
    if (argc >= 1) Network_DestroySocket(QZGI32(args, 0));
}

BUILTIN(F_NetworkSetTimeout) {
    Result_SetReal(result, 0);
    if (argc < 3) return;
    const int32_t id = QZGI32(args, 0);
    if (Network_InUse(id)) Result_SetReal(result, Network_SetTimeouts(id, QZGI32(args, 1), QZGI32(args, 2)));
}

BUILTIN(F_NetworkSetConfig) {
    Result_SetReal(result, 0);
    if (argc < 2) return;
    const int32_t parameter = QZGI32(args, 0);
    const double value = parameter == 1 ? (QZGB(args, 1) ? 1.0 : 0.0) : QZGI32(args, 1);
    if (!Network_SetConfig(parameter, value)) {
        Builtin_ReportError("network_set_config : unknown parameter");
        Result_SetReal(result, -1);
    }
}

const BuiltinRow kRows[] = {
    {"network_create_socket", F_NetworkCreateSocket, 1, 0},
    {"network_create_socket_ext", F_NetworkCreateSocketExt, 2, 0},
    {"network_create_server", F_NetworkCreateServer, 3, 0},
    {"network_create_server_raw", F_NetworkCreateServerRaw, 3, 0},
    {"network_connect", F_NetworkConnect, 3, 0},
    {"network_connect_raw", F_NetworkConnectRaw, 3, 0},
    {"network_send_packet", F_NetworkSendPacket, 3, 0},
    {"network_send_raw", F_NetworkSendRaw, 3, 0},
    {"network_send_broadcast", F_NetworkSendBroadcast, 4, 0},
    {"network_send_udp", F_NetworkSendUdp, 5, 0},
    {"network_send_udp_raw", F_NetworkSendUdpRaw, 5, 0},
    {"network_resolve", F_NetworkResolve, 1, 0},
    {"network_destroy", F_NetworkDestroy, 1, 0},
    {"network_set_timeout", F_NetworkSetTimeout, 3, 0},
    {"network_set_config", F_NetworkSetConfig, 2, 0},
};

}  // namespace

void NetworkFunctions_Register() {
    Builtin_AddRows(kRows);
}
