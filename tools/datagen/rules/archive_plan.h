#pragma once
// The ".ark" archives of the data folder, each gathered from the files that the rules put into it. Content
// that belongs in an archive adds a member here; the archive is one product over all its members' sources.

#include "frame/product.h"

#include <map>

struct sArchiveMember
{
    std::string mName; ///< Entry name: no folder part
    std::vector<std::string> mInputs;
    std::function<bool(cBuildContext&, std::vector<uint8_t>&)> mMake;
};

class cArchivePlan
{
public:
    /// archive: the archive's path in the data folder, such as "frontend.ark".
    void Add(const std::string& archive, sArchiveMember member);
    /// An archive that must exist even while no rule fills it.
    void Declare(const std::string& archive);
    void AppendProducts(std::vector<sProduct>& products) const;

private:
    std::map<std::string, std::vector<sArchiveMember>> mArchives;
};
