#include "storage/files/memory/async_file.h"

#include "platform/files/native_files.h"

#include <mutex>

namespace
{

std::mutex gLock;
std::shared_ptr<const std::vector<uint8_t>> gBuffer;

} // namespace

bool WinAsyncFileStartRead(const char* nativePath)
{
    namespace Files = Platform::Files;
    Files::cFile file;
    if (file.Open(Files::ResolveNativePath(nativePath), Files::eOpen::Read) != Files::eError::None ||
        file.Size() > 0xFFFFFFFFu)
        return false;
    auto buffer = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(file.Size()));
    size_t got = 0;
    if (file.ReadAt(0, buffer->data(), buffer->size(), got) != Files::eError::None || got != buffer->size())
        return false;
    std::lock_guard<std::mutex> lock(gLock);
    gBuffer = std::move(buffer);
    return true;
}

bool WinAsyncFilePoll()
{
    std::lock_guard<std::mutex> lock(gLock);
    return gBuffer != nullptr;
}

bool WinAsyncFileClose()
{
    std::lock_guard<std::mutex> lock(gLock);
    gBuffer.reset();
    return true;
}

std::unique_ptr<VesLoader> WinAsyncFileFactory::CreateLoader()
{
    return std::make_unique<WinAsyncFileLoader>();
}

void WinAsyncFileLoader::OpenImpl(const char*)
{
    {
        std::lock_guard<std::mutex> lock(gLock);
        mData = gBuffer;
    }
    if (!mData)
    {
        ServeMemory(nullptr, 0);
        SetError(VesError::NOT_OPEN, "open");
        return;
    }
    ServeMemory(mData->data(), static_cast<uint32_t>(mData->size()));
}
