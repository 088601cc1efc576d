#pragma once
#include "db/ByteSink.h"

class QIODevice;

class FileSink : public ByteSink {
public:
    explicit FileSink(QIODevice& device) : m_device(device) {}

protected:
    bool store(const char* data, qint64 n) override;

private:
    QIODevice& m_device;
};
