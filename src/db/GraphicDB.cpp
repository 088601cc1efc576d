#include "db/GraphicDB.h"
GraphicDB::GraphicDB() : m_header(DbHeader::Default()), m_history(std::make_unique<QUndoStack>()) {}
GraphicDB::~GraphicDB() = default;
