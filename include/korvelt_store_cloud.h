/* The store-client interface, continued: the cloud-file, screenshot and
 * workshop tables and the notification and call-result structures korvelt
 * reads from them. Same rules as korvelt_store.h: every function takes its
 * table first, a null function means "not offered", and nothing the library
 * returns is trusted (texts are read only within their fields, counts are
 * clamped to korvelt's own buffers).
 */
#ifndef KORVELT_STORE_CLOUD_H
#define KORVELT_STORE_CLOUD_H

#include "korvelt_store.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- cloud files ------------------------------------------------------------ */

struct KvStoreRemoteStorage {
    /* Callers reach these functions by their position in the table, so the member order is part of
       the binary interface: inserting or reordering one shifts every later pointer for a library
       built against the old layout. */
    bool (*IsCloudEnabledForApp)(KvStoreRemoteStorage* self);
    bool (*IsCloudEnabledForAccount)(KvStoreRemoteStorage* self);
    bool (*GetQuota)(KvStoreRemoteStorage* self, int32_t* total, int32_t* available);
    bool (*FileExists)(KvStoreRemoteStorage* self, const char* name);
    bool (*FilePersisted)(KvStoreRemoteStorage* self, const char* name);
    int32_t (*GetFileSize)(KvStoreRemoteStorage* self, const char* name);
    bool (*FileDelete)(KvStoreRemoteStorage* self, const char* name);
    bool (*FileForget)(KvStoreRemoteStorage* self, const char* name);
    /* The count is a signed 32-bit number, so one call can carry at most 2147483647 bytes; a
       larger size_t must be checked before it is narrowed. */
    bool (*FileWrite)(KvStoreRemoteStorage* self, const char* name, const void* bytes, int32_t count);
    bool (*SetSyncPlatforms)(KvStoreRemoteStorage* self, const char* name, int32_t platforms);
    /* Bytes read, at most size. */
    int32_t (*FileRead)(KvStoreRemoteStorage* self, const char* name, void* bytes, int32_t size);
    /* Only starts the call. The outcome arrives later, through a call-result record registered for
       the returned handle, as a RemoteStorageFileShareResult_t. */
    KvStoreCallHandle (*FileShare)(KvStoreRemoteStorage* self, const char* name);
    /* Finishes asynchronously with a RemoteStorageDownloadUGCResult_t. The content value is a file
       handle such as the file or previewFile of a SteamUGCDetails_t, not a published file id,
       though both are uint64_t and the compiler accepts either. */
    KvStoreCallHandle (*UGCDownloadToLocation)(KvStoreRemoteStorage* self, uint64_t content, const char* location,
                                               uint32_t priority);
};

#define KV_STORE_FILE_SHARE_RESULT 1307
typedef struct RemoteStorageFileShareResult_t {
    int32_t result;
    /* Aligned to 8 bytes, so on a 64-bit target 4 bytes of padding follow result and this field
       sits at offset 8. The library must be built with the same packing. */
    uint64_t fileHandle;
} RemoteStorageFileShareResult_t;

/* ---- screenshots ------------------------------------------------------------ */

struct KvStoreScreenshots {
    void (*HookScreenshots)(KvStoreScreenshots* self, bool hook);
    uint32_t (*AddScreenshotToLibrary)(KvStoreScreenshots* self, const char* path, const char* thumbnail,
                                       int32_t width, int32_t height);
};

#define KV_STORE_SCREENSHOT_REQUESTED 2302
typedef struct ScreenshotRequested_t {
    /* The notification has no payload; the byte is there because standard C does not allow a
       struct without members. */
    uint8_t unused;
} ScreenshotRequested_t;

/* ---- workshop --------------------------------------------------------------- */

#define KV_STORE_UGC_TITLE_SIZE 129
/* These sizes fix the layout of the records below. In SteamUGCDetails_t the title starts at offset
   24 and the description at 24 + 129 = 153, ending at 8153, so steamIDOwner is aligned up to 8160.
   Changing one size moves the fields after it. */
#define KV_STORE_UGC_DESCRIPTION_SIZE 8000
#define KV_STORE_UGC_TAGS_SIZE 1025
#define KV_STORE_UGC_FILENAME_SIZE 260
#define KV_STORE_UGC_URL_SIZE 256

/* Reaches korvelt in two ways: GetQueryUGCResult fills a record the caller supplies, and a
   finished RequestUGCDetails call carries one inside its result. At nearly 10 KB it is a heavy
   thing to copy or to keep in arrays on the stack. */
typedef struct SteamUGCDetails_t {
    uint64_t publishedFileId;
    int32_t result;
    int32_t fileType;
    uint32_t creatorAppID;
    uint32_t consumerAppID;
    char title[KV_STORE_UGC_TITLE_SIZE];
    char description[KV_STORE_UGC_DESCRIPTION_SIZE];
    uint64_t steamIDOwner;
    uint32_t timeCreated;
    uint32_t timeUpdated;
    uint32_t timeAddedToUserList;
    int32_t visibility;
    bool banned;
    bool acceptedForUse;
    bool tagsTruncated;
    char tags[KV_STORE_UGC_TAGS_SIZE];
    uint64_t file;
    uint64_t previewFile;
    char fileName[KV_STORE_UGC_FILENAME_SIZE];
    int32_t fileSize;
    int32_t previewFileSize;
    char url[KV_STORE_UGC_URL_SIZE];
    uint32_t votesUp;
    uint32_t votesDown;
    float score;
    uint32_t numChildren;
} SteamUGCDetails_t;

struct KvStoreUGC {
    /* A query runs in a fixed order: create it, apply the filters and options, send it, wait for
       SteamUGCQueryCompleted_t, read the results by index, then release it. The value returned
       names the query, not a pending call. */
    uint64_t (*CreateQueryUserUGCRequest)(KvStoreUGC* self, uint32_t accountId, int32_t listType, int32_t matchType,
                                          int32_t sortOrder, uint32_t creatorAppId, uint32_t consumerAppId,
                                          uint32_t page);
    uint64_t (*CreateQueryAllUGCRequest)(KvStoreUGC* self, int32_t queryType, int32_t matchType, uint32_t creatorAppId,
                                         uint32_t consumerAppId, uint32_t page);
    /* The returned call handle only serves to wait for completion. Keep the query handle as well,
       because reading the results and releasing the query both need it. */
    KvStoreCallHandle (*SendQueryUGCRequest)(KvStoreUGC* self, uint64_t query);
    /* The index counts from 0 within the returned page: with numResultsReturned at 3, the valid
       ones are 0, 1 and 2, even if totalMatchingResults is 120. */
    bool (*GetQueryUGCResult)(KvStoreUGC* self, uint64_t query, uint32_t index, SteamUGCDetails_t* details);
    /* Results can no longer be read through the handle afterwards, so copy what is needed first. A
       query whose call failed needs releasing too. */
    bool (*ReleaseQueryUGCRequest)(KvStoreUGC* self, uint64_t query);
    bool (*AddRequiredTag)(KvStoreUGC* self, uint64_t query, const char* tag);
    bool (*AddExcludedTag)(KvStoreUGC* self, uint64_t query, const char* tag);
    bool (*SetReturnLongDescription)(KvStoreUGC* self, uint64_t query, bool flag);
    bool (*SetReturnTotalOnly)(KvStoreUGC* self, uint64_t query, bool flag);
    bool (*SetAllowCachedResponse)(KvStoreUGC* self, uint64_t query, uint32_t maxAgeSeconds);
    bool (*SetCloudFileNameFilter)(KvStoreUGC* self, uint64_t query, const char* name);
    bool (*SetMatchAnyTag)(KvStoreUGC* self, uint64_t query, bool flag);
    bool (*SetSearchText)(KvStoreUGC* self, uint64_t query, const char* text);
    bool (*SetRankedByTrendDays)(KvStoreUGC* self, uint64_t query, uint32_t days);
    KvStoreCallHandle (*RequestUGCDetails)(KvStoreUGC* self, uint64_t publishedFileId, uint32_t maxAgeSeconds);
    KvStoreCallHandle (*CreateItem)(KvStoreUGC* self, uint32_t consumerAppId, int32_t fileType);
    /* Opens an update for an item that already has an id, for a new one the publishedFileId of
       CreateItemResult_t. The setters below collect changes under the returned handle, and
       SubmitItemUpdate sends them. */
    uint64_t (*StartItemUpdate)(KvStoreUGC* self, uint32_t consumerAppId, uint64_t publishedFileId);
    bool (*SetItemTitle)(KvStoreUGC* self, uint64_t update, const char* title);
    bool (*SetItemDescription)(KvStoreUGC* self, uint64_t update, const char* text);
    bool (*SetItemVisibility)(KvStoreUGC* self, uint64_t update, int32_t visibility);
    /* The length of the array comes from count alone; no null entry marks its end. */
    bool (*SetItemTags)(KvStoreUGC* self, uint64_t update, const char* const* tags, int32_t count);
    bool (*SetItemContent)(KvStoreUGC* self, uint64_t update, const char* folder);
    bool (*SetItemPreview)(KvStoreUGC* self, uint64_t update, const char* file);
    KvStoreCallHandle (*SubmitItemUpdate)(KvStoreUGC* self, uint64_t update, const char* note);
    int32_t (*GetItemUpdateProgress)(KvStoreUGC* self, uint64_t update, uint64_t* processed, uint64_t* total);
    KvStoreCallHandle (*SubscribeItem)(KvStoreUGC* self, uint64_t publishedFileId);
    KvStoreCallHandle (*UnsubscribeItem)(KvStoreUGC* self, uint64_t publishedFileId);
    uint32_t (*GetNumSubscribedItems)(KvStoreUGC* self);
    /* Ids written, at most max. */
    uint32_t (*GetSubscribedItems)(KvStoreUGC* self, uint64_t* ids, uint32_t max);
    uint32_t (*GetItemState)(KvStoreUGC* self, uint64_t publishedFileId);
    /* The folder path goes into the caller's buffer of folderSize bytes, and the other values
       through the pointers; use them only when the call gives true. */
    bool (*GetItemInstallInfo)(KvStoreUGC* self, uint64_t publishedFileId, uint64_t* sizeOnDisk, char* folder,
                               uint32_t folderSize, uint32_t* timeStamp);
    bool (*GetItemDownloadInfo)(KvStoreUGC* self, uint64_t publishedFileId, uint64_t* downloaded, uint64_t* total);
};

/* Item state bits. */
#define KV_STORE_ITEM_LEGACY 2u
/* The state is a bit set, so test it with & and not ==: an installed item with a newer version
   pending reads 4 | 8 = 12. */
#define KV_STORE_ITEM_INSTALLED 4u
#define KV_STORE_ITEM_NEEDS_UPDATE 8u
#define KV_STORE_ITEM_DOWNLOADING 16u
#define KV_STORE_ITEM_DOWNLOAD_PENDING 32u

/* These two are notifications, delivered with handle 0 under their id. They are separate from the
   call results 1313 and 1315, which answer one particular subscribe or unsubscribe call. */
#define KV_STORE_ITEM_SUBSCRIBED 1321
#define KV_STORE_ITEM_UNSUBSCRIBED 1322
typedef struct RemoteStoragePublishedFileSubscribed_t {
    uint64_t publishedFileId;
    uint32_t appId;
} RemoteStoragePublishedFileSubscribed_t;
/* Both notifications share one layout, so the data alone does not tell them apart; the id the
   handler was registered under does. */
typedef RemoteStoragePublishedFileSubscribed_t RemoteStoragePublishedFileUnsubscribed_t;

#define KV_STORE_ITEM_INSTALLED_NOTIFICATION 3405
typedef struct ItemInstalled_t {
    /* The app id comes first here, the reverse of RemoteStoragePublishedFileSubscribed_t, so a
       handler must not read one record through the other's type. */
    uint32_t appId;
    uint64_t publishedFileId;
} ItemInstalled_t;

#define KV_STORE_CREATE_ITEM_RESULT 3403
typedef struct CreateItemResult_t {
    int32_t result;
    uint64_t publishedFileId;
    bool userNeedsToAcceptWorkshopLegalAgreement;
} CreateItemResult_t;

#define KV_STORE_SUBMIT_ITEM_UPDATE_RESULT 3404
typedef struct SubmitItemUpdateResult_t {
    int32_t result;
    bool userNeedsToAcceptWorkshopLegalAgreement;
} SubmitItemUpdateResult_t;

#define KV_STORE_SUBSCRIBE_RESULT 1313
#define KV_STORE_UNSUBSCRIBE_RESULT 1315
typedef struct RemoteStorageSubscribePublishedFileResult_t {
    int32_t result;
    uint64_t publishedFileId;
} RemoteStorageSubscribePublishedFileResult_t;
typedef RemoteStorageSubscribePublishedFileResult_t RemoteStorageUnsubscribePublishedFileResult_t;

#define KV_STORE_DOWNLOAD_UGC_RESULT 1317
typedef struct RemoteStorageDownloadUGCResult_t {
    int32_t result;
    uint64_t file;
    uint32_t appId;
    int32_t sizeInBytes;
    /* Spans offsets 24 to 284 on a 64-bit target, after which 4 bytes of padding bring
       steamIdOwner to 288. */
    char fileName[KV_STORE_UGC_FILENAME_SIZE];
    uint64_t steamIdOwner;
} RemoteStorageDownloadUGCResult_t;

#define KV_STORE_UGC_QUERY_COMPLETED 3401
typedef struct SteamUGCQueryCompleted_t {
    uint64_t handle;
    int32_t result;
    /* Counts the entries that can be read from this query, whereas totalMatchingResults also
       covers matches on other pages. */
    uint32_t numResultsReturned;
    uint32_t totalMatchingResults;
    bool cachedData;
} SteamUGCQueryCompleted_t;

#define KV_STORE_UGC_DETAILS_RESULT 3402
typedef struct SteamUGCRequestUGCDetailsResult_t {
    /* Held by value, not by pointer, so the whole details record lies within the callback's data;
       copy what must outlast the handler. */
    SteamUGCDetails_t details;
    bool cachedData;
} SteamUGCRequestUGCDetailsResult_t;

#ifdef __cplusplus
}
#endif

#endif /* KORVELT_STORE_CLOUD_H */
