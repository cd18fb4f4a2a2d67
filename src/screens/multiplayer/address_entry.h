#pragma once
// A pop-up in which the player types an IPv4 address, with a port after a colon when the caller asks for
// one. No menu offers it yet; a search aimed at one machine is what it is for.

#include <cstdint>

#include "screens/framework/screen_data.h"

inline constexpr int32_t kAddressTextBytes = 32;

/// Four fields, or a colon with something after it.
bool IsCompleteAddress(const char* text);
/// One typed digit, dot or colon by the typing rules: fields of at most 255 (three digits, a dot added
/// after a full one) and a port of at most 65535.
void AddAddressChar(char (&text)[kAddressTextBytes], char c);
/// The address in network order and the port of a complete text; each field is read as decimal, leading
/// zeros and all. False for a text that is no address (nothing is stored then).
bool ParseTypedAddress(const char* text, uint32_t& ip, uint16_t* port);

/// The block of the pop-up: its title and where the address (network order) and, optionally, the port live.
struct sAddressEntryData : tScreenData<sAddressEntryData>
{
    const char* mTitle = nullptr;
    uint32_t* mAddress = nullptr;
    uint16_t* mPort = nullptr; ///< None: no port can be typed
};

/// Shows the pop-up; the callback gets 0 once an address is stored, -2 when the player backed out.
void ShowAddressEntry(const sAddressEntryData& data, ScreenCallback callback);
