#include "rules/archive_plan.h"

#include "storage/files/archive/ark_writer.h"

#include <algorithm>
#include <memory>

void cArchivePlan::Add(const std::string& archive, sArchiveMember member)
{
    mArchives[archive].push_back(std::move(member));
}

void cArchivePlan::Declare(const std::string& archive)
{
    mArchives[archive];
}

void cArchivePlan::AppendProducts(std::vector<sProduct>& products) const
{
    for (const auto& [archive, declared] : mArchives)
    {
        auto members = std::make_shared<std::vector<sArchiveMember>>(declared);
        std::sort(members->begin(), members->end(),
                  [](const sArchiveMember& a, const sArchiveMember& b) { return a.mName < b.mName; });
        sProduct product;
        product.mOutput = archive;
        for (const sArchiveMember& member : *members)
            product.mInputs.insert(product.mInputs.end(), member.mInputs.begin(), member.mInputs.end());
        std::sort(product.mInputs.begin(), product.mInputs.end());
        product.mInputs.erase(std::unique(product.mInputs.begin(), product.mInputs.end()), product.mInputs.end());
        const std::string name = archive;
        product.mMake = [members, name](cBuildContext& context, std::vector<uint8_t>& bytes) {
            cArkWriter writer;
            for (const sArchiveMember& member : *members)
            {
                std::vector<uint8_t> data;
                if (!member.mMake(context, data))
                    return false;
                // Small entries gain nothing from compression and cost a decoder on every read.
                const eVesCompression packing = data.size() > 256 ? eVesCompression::Lzss : eVesCompression::Stored;
                if (!writer.Add(member.mName, std::move(data), packing))
                {
                    context.Report("pcdata/" + name + ": entry '" + member.mName +
                                   "' is given twice or has a bad name");
                    return false;
                }
            }
            bytes = writer.Build(eVesCompression::Stored);
            return true;
        };
        products.push_back(std::move(product));
    }
}
