// Display lists, which the layer does not carry: each list call is refused
// with GL_INVALID_OPERATION (a context without lists may not even have the
// entries) and said once.
#define EMBM_GL_NO_MACROS
#include "platform/gl/shader_layer_complaints.h"
#include "platform/gl/shader_layer_context.h"

namespace shaderlayer {

namespace {

void refuseLists() {
    complainOnce(Complaint::DisplayLists, "display lists are not carried; list calls refused with GL_INVALID_OPERATION");
    recordError(GL_INVALID_OPERATION);
}

GLuint EMBM_GLAPI layerGenLists(GLsizei) {
    refuseLists();
    return 0;
}
void EMBM_GLAPI layerNewList(GLuint, GLenum) { refuseLists(); }
void EMBM_GLAPI layerEndList() { refuseLists(); }
void EMBM_GLAPI layerCallLists(GLsizei, GLenum, const GLvoid*) { refuseLists(); }
void EMBM_GLAPI layerListBase(GLuint) { refuseLists(); }
void EMBM_GLAPI layerDeleteLists(GLuint, GLsizei) { refuseLists(); }
GLboolean EMBM_GLAPI layerIsList(GLuint) { return GL_FALSE; }

}  // namespace

void installListEntries() {
    glTable.glGenLists = &layerGenLists;
    glTable.glNewList = &layerNewList;
    glTable.glEndList = &layerEndList;
    glTable.glCallLists = &layerCallLists;
    glTable.glListBase = &layerListBase;
    glTable.glDeleteLists = &layerDeleteLists;
    glTable.glIsList = &layerIsList;
}

}  // namespace shaderlayer
