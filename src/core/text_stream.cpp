#include "core/text_stream.h"

#include "core/format.h"

cTextStream& cTextStream::operator<<(char c)
{
    const char text[2] = {c, 0};
    return *this << text;
}

cTextStream& cTextStream::operator<<(double v)
{
    mPosition += static_cast<size_t>(StrFormat(mBuffer + mPosition, kSize - mPosition, "%f", v));
    return *this;
}

cTextStream& cTextStream::operator<<(const char* text)
{
    mPosition += static_cast<size_t>(StrFormat(mBuffer + mPosition, kSize - mPosition, "%s", text));
    return *this;
}

cTextStream& cTextStream::AppendSigned(int64_t v)
{
    mPosition += static_cast<size_t>(StrFormat(mBuffer + mPosition, kSize - mPosition, "%lld", v));
    return *this;
}

cTextStream& cTextStream::AppendUnsigned(uint64_t v)
{
    mPosition += static_cast<size_t>(StrFormat(mBuffer + mPosition, kSize - mPosition, "%llu", v));
    return *this;
}

void cTextStream::Clear()
{
    mPosition = 0;
    mBuffer[0] = 0;
}
