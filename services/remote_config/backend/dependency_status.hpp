#pragma once

namespace Zelmar::RemoteConfig {

// Result of the platform dependency check of the remote-configuration SDK.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

const char* DependencyStatusName(DependencyStatus status);

} // namespace Zelmar::RemoteConfig
