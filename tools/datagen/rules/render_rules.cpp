#include "rules/render_rules.h"

#include "render/shader/catalogue/shader_catalogue.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace
{

bool Register(const std::string& text, int32_t& value)
{
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    value = static_cast<int32_t>(parsed);
    return !text.empty() && end == text.c_str() + text.size() && parsed >= 0 && parsed < 256;
}

bool ParseLine(const std::vector<std::string>& words, sGlobalRegisterFile& file, std::set<std::string>& names,
               std::string& reason)
{
    if (words[0] != "float" && words[0] != "sampler")
        return reason = "'" + words[0] + "' is neither float nor sampler", false;
    if (words.size() < 2)
        return reason = "a register needs a name", false;
    const std::string& name = words[1];
    if (name.size() + 1 > kRegisterNameBuffer)
        return reason = "the name is longer than " + std::to_string(kRegisterNameBuffer - 1) + " bytes", false;
    if (!names.insert(name).second)
        return reason = "'" + name + "' is given twice", false;
    if (words[0] == "sampler")
    {
        if (words.size() != 2)
            return reason = "a sampler takes only its name", false;
        file.mSamplers.push_back(name);
        return file.mSamplers.size() <= kMaxGlobalSamplerRegisters ||
               (reason = "more than " + std::to_string(kMaxGlobalSamplerRegisters) + " samplers", false);
    }
    sGlobalFloatRecord record;
    record.mName = name;
    int32_t count = 0;
    if (words.size() < 3 || !Register(words[2], count) || count < 1)
        return reason = "a float register needs its size in four-vectors, 1 to 255", false;
    record.mRegisters = static_cast<uint32_t>(count);
    for (size_t i = 3; i < words.size(); ++i)
    {
        const std::string& word = words[i];
        const bool vertex = word.rfind("vertex=", 0) == 0;
        const bool pixel = word.rfind("pixel=", 0) == 0;
        if ((!vertex && !pixel) || !Register(word.substr(vertex ? 7 : 6), vertex ? record.mVertex : record.mPixel))
            return reason = "'" + word + "' is not vertex=N or pixel=N with N from 0 to 255", false;
    }
    file.mFloats.push_back(record);
    return file.mFloats.size() <= kMaxGlobalFloatRegisters ||
           (reason = "more than " + std::to_string(kMaxGlobalFloatRegisters) + " float registers", false);
}

constexpr const char* kShaderAssets = "shaders/";
// The register file comes from its own list; the catalogue's copy serves its tests.
constexpr const char* kRegisterFile = "default.global_regs";
constexpr const char* kLegacyFolder = "legacyshader/";
constexpr const char* kLegacyArchive = "legacyshader.ark";

/// The GLSL sources that the catalogue reads, by their names under shaders/.
std::vector<std::string> ShaderSourceNames()
{
    std::vector<std::string> names;
    std::vector<sShaderDataFile> files;
    BuildShaderDataFiles(
        [&names](const std::string& name, std::string& text) {
            names.push_back(name);
            text = "";
            return true;
        },
        files, nullptr);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

/// Every shader data file but the register file, made once for all their products.
using ShaderFiles = std::map<std::string, std::vector<uint8_t>>;

bool MakeShaderFiles(cBuildContext& context, ShaderFiles& out)
{
    std::vector<sShaderDataFile> files;
    std::string reason;
    const auto read = [&context](const std::string& name, std::string& text) {
        const std::string* source = context.Read(kShaderAssets + name);
        if (source)
            text = *source;
        return source != nullptr;
    };
    if (!BuildShaderDataFiles(read, files, &reason))
    {
        context.Report("shader data: " + reason);
        return false;
    }
    for (sShaderDataFile& file : files)
        if (file.mPath != kRegisterFile)
            out.emplace(file.mPath, std::move(file.mBytes));
    return true;
}

void AddShaderProducts(std::vector<sProduct>& products, cArchivePlan& archives)
{
    std::vector<std::string> inputs;
    for (const std::string& name : ShaderSourceNames())
        inputs.push_back(kShaderAssets + name);
    auto shared = std::make_shared<cShared<ShaderFiles>>(&MakeShaderFiles);
    std::vector<sShaderDataFile> files;
    BuildShaderDataFiles([](const std::string&, std::string& text) { return text = "", true; }, files, nullptr);
    for (const sShaderDataFile& file : files)
    {
        if (file.mPath == kRegisterFile)
            continue;
        const std::string path = file.mPath;
        auto make = [shared, path](cBuildContext& context, std::vector<uint8_t>& bytes) {
            const ShaderFiles* all = shared->Get(context);
            if (!all)
                return false;
            bytes = all->at(path);
            return true;
        };
        // The legacy shaders are read from their archive, by the name after the folder.
        if (path.rfind(kLegacyFolder, 0) == 0)
            archives.Add(kLegacyArchive, {path.substr(std::strlen(kLegacyFolder)), inputs, make});
        else
            products.push_back({path, inputs, make});
    }
}

/// Every register that the catalogue's shaders read must be in the list, or the game prints "not found".
bool HoldsCatalogueRegisters(cBuildContext& context, const std::string& source, const sGlobalRegisterFile& file)
{
    std::set<std::string> names(file.mSamplers.begin(), file.mSamplers.end());
    for (const sGlobalFloatRecord& record : file.mFloats)
        names.insert(record.mName);
    const sGlobalRegisterFile catalogue = ShaderCatalogueRegisters();
    std::vector<std::string> wanted(catalogue.mSamplers.begin(), catalogue.mSamplers.end());
    for (const sGlobalFloatRecord& record : catalogue.mFloats)
        wanted.push_back(record.mName);
    for (const std::string& name : wanted)
        if (!names.count(name))
        {
            context.Fault(source, 0, "'" + name + "' is missing: the shaders read it");
            return false;
        }
    return true;
}

} // namespace

bool ParseGlobalRegisterList(cBuildContext& context, const std::string& source, sGlobalRegisterFile& file)
{
    const std::string* text = context.Read(source);
    if (!text)
        return false;
    std::istringstream lines(*text);
    std::string line;
    std::set<std::string> names;
    int number = 0;
    while (std::getline(lines, line))
    {
        ++number;
        const size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.resize(hash);
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string word; in >> word;)
            words.push_back(word);
        std::string reason;
        if (!words.empty() && !ParseLine(words, file, names, reason))
        {
            context.Fault(source, number, reason);
            return false;
        }
    }
    return true;
}

void AddRenderProducts(std::vector<sProduct>& products, cArchivePlan& archives)
{
    const std::string source = "render/global_registers.txt";
    products.push_back({"default.global_regs", {source}, [source](cBuildContext& context, std::vector<uint8_t>& bytes) {
                            sGlobalRegisterFile file;
                            if (!ParseGlobalRegisterList(context, source, file) ||
                                !HoldsCatalogueRegisters(context, source, file))
                                return false;
                            bytes = WriteGlobalRegisterFile(file);
                            return true;
                        }});
    AddShaderProducts(products, archives);
}
