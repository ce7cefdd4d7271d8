/*
 * Stores the first payload item of a named data message in the matching field of the manager, so
 * the last one processed wins.
 */
#include "network/DataMessages.h"

#include <algorithm>
#include <cmath>

#include "network/Message.h"
#include "network/NetworkManager.h"

void ReadDataMessage(Message message, NetworkManager& manager) {
    const MessageKind kind = message.GetKind();
    if (kind != MessageKind::Data && kind != MessageKind::ReliableData) {
        return;
    }
    const std::string name = message.GetName();
    if (name == "HP") {
        auto hp = message.ReadFloat();
        // Clamping alone would let a NaN through, because comparisons with it are false. A finite
        // 250 is stored as 100.
        if (hp && std::isfinite(*hp)) {
            manager.remoteHP = std::clamp(*hp, kRemoteHPMin, kRemoteHPMax);
        }
    } else if (name == "Score") {
        if (auto score = message.ReadInt()) {
            manager.remoteScore = std::max(*score, 0);  // scores only grow from 0
        }
    } else if (name == "Status") {
        if (auto status = message.ReadInt()) {
            manager.remoteStatus = *status;
        }
    }
}
