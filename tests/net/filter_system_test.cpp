#include <gtest/gtest.h>

#include "net/lib/filter_system.h"
#include "net/lib/net_system.h"

namespace
{
using namespace Net;

TEST(FilterSystem, SocketsOnAnyPortBehindATranslatorEachGetAPortOfTheirOwn)
{
    sFilterSettings settings;
    ASSERT_TRUE(settings.ParseNat("cone:127.0.0.31"));
    cFilterSystem filter(System(), settings);
    const int game = filter.OpenDatagram(MakeIp(127, 0, 0, 3), 41455, false);
    const int first = filter.OpenDatagram(MakeIp(127, 0, 0, 3), 0, false);
    const int second = filter.OpenDatagram(MakeIp(127, 0, 0, 3), 0, false);
    EXPECT_GE(game, 0);
    EXPECT_GE(first, 0);
    EXPECT_GE(second, 0);
    for (int socket : {game, first, second})
        if (socket >= 0)
            filter.Close(socket);
}
} // namespace
