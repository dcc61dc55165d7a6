// The GL entry points the GL back end calls, fetched through
// SDL_GL_GetProcAddress once the context is current. One list drives the
// pointer declarations and the loading.
#pragma once

#include <GL/glcorearb.h>

// Lists each GL function once as X(pointer type, name), so whoever expands it chooses what X
// produces. Names drop the gl prefix, and a string lookup has to put it back: Enable is glEnable
// to SDL_GL_GetProcAddress. Entries have no separator between them, so X must supply its own
// semicolon or comma. Every line but the last needs its trailing backslash; an entry added after
// Flush means giving Flush one too. ClipControl became core in GL 4.5, later than the 3.3 that the
// built-in shaders ask for, so a context may lack it and callers must check before using it.
#define KV_GL_FUNCTIONS(X)                                                     \
    X(PFNGLGETSTRINGPROC, GetString)                                           \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                       \
    X(PFNGLGETERRORPROC, GetError)                                             \
    X(PFNGLENABLEPROC, Enable)                                                 \
    X(PFNGLDISABLEPROC, Disable)                                               \
    X(PFNGLVIEWPORTPROC, Viewport)                                             \
    X(PFNGLDEPTHRANGEPROC, DepthRange)                                         \
    X(PFNGLSCISSORPROC, Scissor)                                               \
    X(PFNGLCLIPCONTROLPROC, ClipControl)                                       \
    X(PFNGLFRONTFACEPROC, FrontFace)                                           \
    X(PFNGLCULLFACEPROC, CullFace)                                             \
    X(PFNGLPOLYGONMODEPROC, PolygonMode)                                       \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                         \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                   \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                         \
    X(PFNGLBUFFERDATAPROC, BufferData)                                         \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                   \
    X(PFNGLMAPBUFFERRANGEPROC, MapBufferRange)                                 \
    X(PFNGLUNMAPBUFFERPROC, UnmapBuffer)                                       \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                       \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                 \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                       \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                   \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                         \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                   \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                   \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                       \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                               \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                         \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                               \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                     \
    X(PFNGLDRAWBUFFERSPROC, DrawBuffers)                                       \
    X(PFNGLREADBUFFERPROC, ReadBuffer)                                         \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                 \
    X(PFNGLCLEARBUFFERFVPROC, ClearBufferfv)                                   \
    X(PFNGLCLEARBUFFERIVPROC, ClearBufferiv)                                   \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                         \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                               \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                           \
    X(PFNGLBLENDEQUATIONPROC, BlendEquation)                                   \
    X(PFNGLBLENDCOLORPROC, BlendColor)                                         \
    X(PFNGLCOLORMASKPROC, ColorMask)                                           \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                           \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                           \
    X(PFNGLSTENCILFUNCSEPARATEPROC, StencilFuncSeparate)                       \
    X(PFNGLSTENCILOPSEPARATEPROC, StencilOpSeparate)                           \
    X(PFNGLSTENCILMASKPROC, StencilMask)                                       \
    X(PFNGLGENSAMPLERSPROC, GenSamplers)                                       \
    X(PFNGLDELETESAMPLERSPROC, DeleteSamplers)                                 \
    X(PFNGLBINDSAMPLERPROC, BindSampler)                                       \
    X(PFNGLSAMPLERPARAMETERIPROC, SamplerParameteri)                           \
    X(PFNGLSAMPLERPARAMETERFPROC, SamplerParameterf)                           \
    X(PFNGLCREATESHADERPROC, CreateShader)                                     \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                     \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                   \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                       \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                             \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                     \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                   \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                     \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                         \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                       \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                     \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                           \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                   \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                         \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                               \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                               \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                         \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)               \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)             \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                       \
    X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                                 \
    X(PFNGLVERTEXATTRIBIPOINTERPROC, VertexAttribIPointer)                     \
    X(PFNGLGETACTIVEATTRIBPROC, GetActiveAttrib)                               \
    X(PFNGLGETUNIFORMBLOCKINDEXPROC, GetUniformBlockIndex)                     \
    X(PFNGLUNIFORMBLOCKBINDINGPROC, UniformBlockBinding)                       \
    X(PFNGLBINDBUFFERBASEPROC, BindBufferBase)                                 \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                         \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                           \
    X(PFNGLUNIFORM1FVPROC, Uniform1fv)                                         \
    X(PFNGLUNIFORM2FVPROC, Uniform2fv)                                         \
    X(PFNGLUNIFORM3FVPROC, Uniform3fv)                                         \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                         \
    X(PFNGLUNIFORM1IVPROC, Uniform1iv)                                         \
    X(PFNGLUNIFORM2IVPROC, Uniform2iv)                                         \
    X(PFNGLUNIFORM3IVPROC, Uniform3iv)                                         \
    X(PFNGLUNIFORM4IVPROC, Uniform4iv)                                         \
    X(PFNGLUNIFORMMATRIX2FVPROC, UniformMatrix2fv)                             \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                             \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                             \
    X(PFNGLGETACTIVEUNIFORMBLOCKIVPROC, GetActiveUniformBlockiv)               \
    X(PFNGLGETACTIVEUNIFORMBLOCKNAMEPROC, GetActiveUniformBlockName)           \
    X(PFNGLGETACTIVEUNIFORMSIVPROC, GetActiveUniformsiv)                       \
    X(PFNGLGETACTIVEUNIFORMPROC, GetActiveUniform)                             \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                         \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                     \
    X(PFNGLFINISHPROC, Finish)                                                 \
    X(PFNGLFLUSHPROC, Flush)

// Table of function pointers with one member per list entry, called as gl.Enable(GL_BLEND) on an
// instance named gl. Each pointer starts null, and calling a null one is undefined behaviour, so
// the table has to be filled before the first GL call. The pointer types carry the platform's
// calling convention, which is why they come from the GL header and are not written by hand. The
// struct owns nothing, so a copy merely duplicates addresses. On some platforms the addresses
// belong to the context they were fetched under; a new context calls for a fresh load.
struct GLFunctions {
// Turns one entry into one member: X(PFNGLENABLEPROC, Enable) becomes PFNGLENABLEPROC Enable =
// nullptr; with the semicolon coming from here because the list has none. The initialiser makes a
// plain GLFunctions gl; start out null without braces, so a failed or skipped load can be told
// from a good one by a null test. The macro has to stay defined until the list below has been
// expanded, and the #undef then keeps this helper name away from the files that include the
// header.
#define KV_GL_DECLARE(type, name) type name = nullptr;
    // The macro is passed by name alone, without arguments, so it is expanded only once the list's
    // body puts it in front of each pair. Members therefore follow list order, GetString first and
    // Flush last, and no semicolon is needed after this line. The whole expansion counts as one
    // source line: a misspelt pointer type or a name listed twice is reported here, although the
    // entry to correct is in the list above.
    KV_GL_FUNCTIONS(KV_GL_DECLARE)
#undef KV_GL_DECLARE
};
