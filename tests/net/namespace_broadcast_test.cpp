#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "forked_machine.h"

namespace
{
using namespace NetTest;

/// Two network namespaces joined by a pair of virtual links; removed again at the end. Machines in them
/// bind every address, so they hear broadcasts.
class cNamespacePair
{
public:
    cNamespacePair()
    {
        const std::string id = std::to_string(getpid());
        mA = "kvnA" + id;
        mB = "kvnB" + id;
        const std::string script =
            "ip netns add " + mA + " && ip netns add " + mB + " && ip link add kva" + id + " netns " + mA +
            " type veth peer name kvb" + id + " netns " + mB + " && ip -n " + mA + " addr add 10.77.0.1/24 dev kva" +
            id + " && ip -n " + mB + " addr add 10.77.0.2/24 dev kvb" + id + " && ip -n " + mA + " link set kva" + id +
            " up && ip -n " + mB + " link set kvb" + id + " up && ip -n " + mA + " link set lo up && ip -n " + mB +
            " link set lo up && ip -n " + mA + " route add default dev kva" + id + " && ip -n " + mB +
            " route add default dev kvb" + id + " 2>/dev/null";
        mMade = std::system((script + " >/dev/null 2>&1").c_str()) == 0;
    }
    ~cNamespacePair()
    {
        std::system(("ip netns del " + mA + " >/dev/null 2>&1; ip netns del " + mB + " >/dev/null 2>&1").c_str());
    }
    bool Made() const { return mMade; }
    const char* A() const { return mA.c_str(); }
    const char* B() const { return mB.c_str(); }

private:
    std::string mA, mB;
    bool mMade = false;
};

TEST(NamespaceBroadcast, ABroadcastSearchFindsTheHost)
{
    cNamespacePair namespaces;
    if (!namespaces.Made())
        GTEST_SKIP() << "network namespaces are refused here";
    cForkedMachine host(0, {}, namespaces.A());
    cForkedMachine seeker(0, {}, namespaces.B());
    ASSERT_NE(host.Ask("host Hostrider").find("create=1"), std::string::npos) << host.Last();
    seeker.Ask("find 0.0.0.0");
    ASSERT_TRUE(seeker.AwaitAnswer("report", " find=0 ", 12000)) << seeker.Last();
    EXPECT_NE(seeker.Last().find(" found=10.77.0.1:41655/Hostrider/"), std::string::npos) << seeker.Last();
}
} // namespace
