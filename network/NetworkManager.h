#pragma once
// Placeholder until the network layer lands: always off.
enum class NetworkMode : int { Off = 0, Client = 1, Host = 2 };

class NetworkManager {
public:
    void Update() {}

    NetworkMode mode = NetworkMode::Off;
    float remoteHP = 100.0f;
    int remoteScore = 0;
    int remoteStatus = 0;
    bool peerConnected = false;
};
