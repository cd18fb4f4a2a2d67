#include "anim/rider/rider_file.h"

#include "storage/files/handles.h"
#include "storage/files/ves_factory.h"

bool ReadRiderFile(const char* path, std::vector<uint8_t>& bytes, std::string& error)
{
    Loader loader;
    if (!loader.OpenQuiet(path))
    {
        error = "cannot open the rider file '" + RiderFileName(path) + "'";
        return false;
    }
    bytes.resize(loader.Remaining());
    const bool ok = loader.Read(bytes.data(), static_cast<uint32_t>(bytes.size())) == bytes.size();
    loader.Close();
    if (!ok)
        error = "cannot read the rider file '" + RiderFileName(path) + "'";
    return ok;
}

std::string RiderFileName(const char* path)
{
    const char* expanded = VesExpandPath(path);
    if (expanded == nullptr || std::string(expanded) == path)
        return path;
    return std::string(path) + "' in '" + expanded;
}
