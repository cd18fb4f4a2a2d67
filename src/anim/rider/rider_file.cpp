#include "anim/rider/rider_file.h"

#include "storage/files/handles.h"

bool ReadRiderFile(const char* path, std::vector<uint8_t>& bytes, std::string& error)
{
    Loader loader;
    if (!loader.OpenQuiet(path))
    {
        error = std::string("cannot open the rider file '") + path + "'";
        return false;
    }
    bytes.resize(loader.Remaining());
    const bool ok = loader.Read(bytes.data(), static_cast<uint32_t>(bytes.size())) == bytes.size();
    loader.Close();
    if (!ok)
        error = std::string("cannot read the rider file '") + path + "'";
    return ok;
}
